#pragma once
// The permissions the macros need and their last known status, read after every
// synchronisation, after asking, when the desktop says one changed, and polled while a
// switched-on macro needs one that changes unannounced or the statuses are on screen: every 3 s
// while they are on screen, else from 3 s on, the pause doubling after each read that finds them
// as they were, up to a minute, and starting over when a status or the macros change. Only while
// a view shows them are the statuses of permissions no macro needs read too, and the calendar
// store's when only switched-off macros need it: asking the store loads whole libraries. A
// permission is missing when its recorded status is anything but granted.
//
// It lives on the main thread, beside the application object that owns it; the reads run on
// the permissions' own executor and publish here, the latest read only.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/application/feeds/macro_source.h"
#include "catalogue/registry.h"
#include "model/macro.h"
#include "permissions/permissions.h"

namespace brindlet {

class PermissionState final : public QObject {
  Q_OBJECT

 public:
  // `macros` and `registry` (the catalogue, which says what each step needs) are read as they
  // are at each call; without a `source` (a preview) nothing is read.
  PermissionState(asio::any_io_executor mainThread, std::shared_ptr<PermissionSource> source,
                  const MacroSource& macros, const Registry& registry, QObject* parent = nullptr);

  // Reads the statuses now and again whenever the desktop says one changed.
  void start();
  const std::map<Permission, Permission::Status>& status() const { return status_; }
  void refresh();
  // A view that shows the statuses came on screen (true) or went (false); while one is shown
  // they are read every 3 s.
  void showing(bool shown);
  // Whether the statuses are polled now, and the pause before the next poll, in milliseconds.
  bool polls() const { return timer_.isActive(); }
  int pollPeriod() const { return timer_.interval(); }
  // Asks the desktop for it, then reads the statuses again.
  void request(const Permission& permission);
  // What the person can do to allow the permission, in one sentence, when asking for it opened
  // no settings (the desktop has no settings program this knows); nothing otherwise.
  std::optional<std::string> advice(const Permission& permission) const;

  // The permissions worth showing: notifications, accessibility, input monitoring, calendars and
  // location always, then every other one some macro (switched on or not) needs, in first-seen
  // order.
  std::vector<Permission> allPermissions() const;
  // Every permission some macro (switched on or not) needs, in first-seen order.
  std::vector<Permission> neededPermissions() const;
  std::vector<Macro> macrosNeeding(const Permission& permission) const;
  std::vector<Permission> missingPermissions(const Macro& macro) const;
  // The missing permissions of switched-on macros: denied, not asked yet or unavailable.
  int missingPermissionCount() const;

 Q_SIGNALS:
  void statusChanged();
  // The macros changed, and with them what they need (after each change of the list).
  void neededChanged();
  // A permission that was missing is granted now (told after statusChanged).
  void granted();

 private:
  // The list changed so.
  void listChanged(const MacroListDiff& diff);
  // Whether a switched-on macro needs a permission that changes unannounced.
  bool needsPolling() const;
  // What is read while no view shows the statuses: what the macros need, but the calendar
  // store only for a switched-on macro (an editor's banner shows a switched-off macro's needs).
  std::vector<Permission> neededAtRest() const;
  void pollAsNeeded();
  // A read found the statuses as they were (true) or changed (false).
  void readFound(bool unchanged);
  static asio::awaitable<void> read(QPointer<PermissionState> self, std::vector<Permission> permissions,
                                    int generation);
  static asio::awaitable<void> askFor(QPointer<PermissionState> self, Permission permission);

  // What the switched-on macros need: how many of them need each permission, and what each
  // needs. Gathered when first asked after a change of several macros; an edit of one macro
  // takes back what it needed and adds what it needs now.
  struct EnabledNeeds {
    std::map<Permission, int> counts;
    std::unordered_map<Uuid, std::vector<Permission>> byMacro;

    void add(const Macro& macro, const Registry& registry);
    void remove(const Uuid& macroID);
  };
  const EnabledNeeds& enabledNeeds() const;

  asio::any_io_executor main_;
  std::shared_ptr<PermissionSource> source_;
  const MacroSource& macros_;
  const Registry& registry_;
  std::map<Permission, Permission::Status> status_;
  std::map<Permission, std::string> advice_;  // from the last time each was asked for
  QTimer timer_;
  int reads_ = 0;  // the latest read publishes
  int views_ = 0;  // views on screen that show the statuses
  int restingPeriod_;  // the poll's pause while no view shows them, in milliseconds
  mutable std::optional<std::vector<Permission>> needed_;  // until the list changes
  mutable std::optional<EnabledNeeds> enabledNeeds_;
};

}  // namespace brindlet
