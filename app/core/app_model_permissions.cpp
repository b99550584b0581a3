// The application object's permission state: which permissions the macros need, their last
// known status, and asking for them. When a permission that was missing is granted, the
// monitors are configured again so that the watchers waiting for it start. Statuses the desktop
// announces are read again when it does; the others are polled only while they matter.
#include <QPointer>

#include <asio/post.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "core/app_model.h"

namespace brindlet {

namespace {

constexpr int permissionPeriod = 3000;  // milliseconds

bool contains(const std::vector<Permission>& list, const Permission& permission) {
  return std::find(list.begin(), list.end(), permission) != list.end();
}

}  // namespace

// Call this once: a second call would connect the timeout again, and each tick would then refresh
// twice. The timer isn't started here; the refresh at the end decides that.
void AppModel::startPermissionTimer() {
  permissionTimer_.setInterval(permissionPeriod);
  connect(&permissionTimer_, &QTimer::timeout, this, &AppModel::refreshPermissions);
  if (services_.permissions) {
    // The callback only posts to main_, and the pointer is checked there, when the posted work
    // runs. If the object is gone by then, nothing happens.
    services_.permissions->onChange([main = main_, self = QPointer<AppModel>(this)] {
      asio::post(main, [self] {
        if (AppModel* model = self.data()) model->refreshPermissions();
      });
    });
  }
  refreshPermissions();
}

// Switched-off macros don't count here, although neededPermissions() includes theirs.
bool AppModel::needsPermissionPolling() const {
  return std::any_of(macros_.begin(), macros_.end(), [](const Macro& macro) {
    if (!macro.isEnabled) return false;
    const std::vector<Permission> required = Permissions::required(macro);
    return std::any_of(required.begin(), required.end(), &Permissions::changesUnannounced);
  });
}

void AppModel::showingPermissions(bool shown) {
  // Counts the views now showing permissions, so each call with true needs one with false. With
  // two open, closing one leaves 1 and polling goes on. The floor of 0 keeps an extra false from
  // cancelling the next true.
  permissionViews_ = std::max(0, permissionViews_ + (shown ? 1 : -1));
  if (shown) {
    refreshPermissions();
  } else {
    pollPermissionsAsNeeded();
  }
}

void AppModel::pollPermissionsAsNeeded() {
  // The timer rests while nothing it would read can change unannounced or be seen.
  if (permissionViews_ > 0 || needsPermissionPolling()) {
    // Starting an active QTimer restarts its interval. As every refresh comes through here, one
    // made 2000 ms into the period would otherwise push the next tick back to 5000 ms.
    if (!permissionTimer_.isActive()) permissionTimer_.start();
  } else {
    permissionTimer_.stop();
  }
}

void AppModel::refreshPermissions() {
  // Decided again on each refresh, ticks included, so the timer stops itself once polling is no
  // longer needed.
  pollPermissionsAsNeeded();
  if (!services_.permissions) return;
  // Each read takes the next number from permissionReads_. While a view is open it covers all the
  // permissions, otherwise only those the macros need.
  spawn("read the permissions",
        readPermissions(QPointer<AppModel>(this), permissionViews_ > 0 ? allPermissions() : neededPermissions(),
                        ++permissionReads_));
}

asio::awaitable<void> AppModel::readPermissions(QPointer<AppModel> self, std::vector<Permission> permissions,
                                                int generation) {
  // Holding the source keeps it alive across the waits below, during which the model may be
  // destroyed. For the same reason the model is looked up again afterwards.
  std::shared_ptr<Permissions> source;
  if (AppModel* model = self.data()) source = model->services_.permissions;
  if (!source) co_return;
  std::map<Permission, Permission::Status> fresh;
  for (const Permission& permission : permissions) {
    Permission::Status status = co_await source->status(permission);
    fresh.insert_or_assign(permission, std::move(status));
  }
  AppModel* model = self.data();
  // A result is dropped if a later read has begun, so a slow old answer can't overwrite a newer
  // one. An unchanged result emits no signal.
  if (model == nullptr || generation != model->permissionReads_ || fresh == model->permissionStatus_) co_return;
  // Only a change from a recorded, ungranted status counts. On the first read nothing is recorded,
  // so permissions already granted don't cause the monitors to be configured again.
  const bool newlyGranted = std::any_of(fresh.begin(), fresh.end(), [model](const auto& entry) {
    const auto recorded = model->permissionStatus_.find(entry.first);
    return entry.second.isGranted() && recorded != model->permissionStatus_.end() && !recorded->second.isGranted();
  });
  // The whole map is replaced: a permission left out of this read has no known status afterwards.
  model->permissionStatus_ = std::move(fresh);
  Q_EMIT model->permissionStatusChanged();
  if (newlyGranted && model->services_.monitors) model->services_.monitors->configure(model->lastNeeds_);
}

void AppModel::request(const Permission& permission) {
  if (!services_.permissions) return;
  spawn("ask for a permission", askFor(QPointer<AppModel>(this), permission));
}

asio::awaitable<void> AppModel::askFor(QPointer<AppModel> self, Permission permission) {
  std::shared_ptr<Permissions> source;
  if (AppModel* model = self.data()) source = model->services_.permissions;
  if (!source) co_return;
  std::optional<std::string> advice = co_await source->request(permission);
  AppModel* model = self.data();
  if (model == nullptr) co_return;
  if (advice) {
    model->permissionAdvice_.insert_or_assign(permission, std::move(*advice));
  } else {
    // A request that returns no advice clears what an earlier one left.
    model->permissionAdvice_.erase(permission);
  }
  // Emitted here because the advice may have changed even when the refresh below finds the same
  // statuses and stays silent.
  Q_EMIT model->permissionStatusChanged();
  model->refreshPermissions();
}

std::optional<std::string> AppModel::permissionAdvice(const Permission& permission) const {
  const auto found = permissionAdvice_.find(permission);
  if (found == permissionAdvice_.end()) return std::nullopt;
  return found->second;
}

std::vector<Permission> AppModel::allPermissions() const {
  std::vector<Permission> all{Permission::notifications(), Permission::accessibility(),
                              Permission::inputMonitoring(), Permission::calendars(), Permission::location()};
  for (const Permission& permission : neededPermissions()) {
    if (!contains(all, permission)) all.push_back(permission);
  }
  return all;
}

std::vector<Permission> AppModel::neededPermissions() const {
  std::vector<Permission> needed;
  for (const Macro& macro : macros_) {
    for (const Permission& permission : Permissions::required(macro)) {
      if (!contains(needed, permission)) needed.push_back(permission);
    }
  }
  return needed;
}

std::vector<Macro> AppModel::macrosNeeding(const Permission& permission) const {
  std::vector<Macro> needing;
  for (const Macro& macro : macros_) {
    if (contains(Permissions::required(macro), permission)) needing.push_back(macro);
  }
  return needing;
}

std::vector<Permission> AppModel::missingPermissions(const Macro& macro) const {
  std::vector<Permission> missing;
  for (const Permission& permission : Permissions::required(macro)) {
    const auto recorded = permissionStatus_.find(permission);
    // A permission whose status hasn't been read isn't reported as missing.
    if (recorded != permissionStatus_.end() && !recorded->second.isGranted()) missing.push_back(permission);
  }
  return missing;
}

int AppModel::missingPermissionCount() const {
  // Denied, not asked yet or unavailable: each keeps a switched-on macro from working.
  std::set<Permission> missing;
  for (const Macro& macro : macros_) {
    if (!macro.isEnabled) continue;
    for (const Permission& permission : missingPermissions(macro)) missing.insert(permission);
  }
  return static_cast<int>(missing.size());
}

}  // namespace brindlet
