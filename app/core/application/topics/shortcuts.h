#pragma once
// The keyboard shortcuts the application registers with the desktop: the switched-on macros'
// under their triggers' ids and the Quick Run one under its fixed id, and those the desktop
// refused. A shortcut that an earlier trigger in the macro list already has (a duplicated
// macro's) stays with that trigger: the later one is not handed to the desktop, and is listed
// with the macro that holds it. A pressed shortcut toggles the quick-run palette or becomes a
// "hotkey" event for its trigger. Every property has its own change signal.
//
// It lives on the main thread, beside the application object that owns it.
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/application/feeds/trigger_route.h"
#include "model/macro.h"
#include "root/application_services.h"

namespace brindlet {

class Shortcuts final : public QObject {
  Q_OBJECT

 public:
  explicit Shortcuts(const ApplicationServices& services, QObject* parent = nullptr);

  // The triggers whose shortcuts the desktop refused at the last registration; they stay listed
  // while the shortcuts stay the same.
  const std::set<Uuid>& conflicts() const { return conflicts_; }
  // The triggers whose shortcut an earlier trigger has, each with that trigger's macro.
  const std::map<Uuid, Uuid>& heldByMacro() const { return heldByMacro_; }
  // Registers the macros' shortcuts and the Quick Run one, unless they are those registered.
  void registerFor(const std::vector<Macro>& macros);
  int quickRunVersion() const { return quickRunVersion_; }
  // Raised when the Quick Run shortcut changes: the shortcuts are registered again.
  void setQuickRunVersion(int version);
  // The Quick Run shortcut or menu item: the palette opens, or closes when it is showing.
  void toggleQuickRun() { Q_EMIT quickRunToggled(); }
  // A registered shortcut was pressed, told on the thread of the desktop's shortcut service:
  // the Quick Run one toggles the palette through `toggleQuickRun` (which takes the toggle to
  // the main thread), any other is a "hotkey" event for the trigger it was registered for,
  // handed to the engine at once, so that a busy main thread holds no shortcut up.
  static void pressed(const Uuid& id, const Hotkey& hotkey, const TriggerRoute& triggers,
                      const std::function<void()>& toggleQuickRun);

 Q_SIGNALS:
  // Also when the triggers held by another macro change.
  void conflictsChanged();
  void quickRunVersionChanged();
  // The palette should open, or close when it is showing (the windows own it).
  void quickRunToggled();

 private:
  const ApplicationServices& services_;
  std::set<Uuid> conflicts_;
  std::map<Uuid, Uuid> heldByMacro_;
  std::optional<std::map<Uuid, Hotkey>> registered_;
  int quickRunVersion_ = 0;
};

}  // namespace brindlet
