#pragma once
// The keyboard shortcuts the application registers with the desktop: the switched-on macros'
// under their triggers' ids, the Quick Run one under its fixed id and one tried out before its
// macro is made (the first-run guide's) under another, and those the desktop refused. A shortcut that an earlier trigger in the macro list already has (a duplicated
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
  // Registers a shortcut beside the others until it is taken back (none), so that the desktop
  // says whether it is free before a macro has it; a press of it starts nothing.
  void tryOut(std::optional<Hotkey> hotkey);
  // Whether the desktop refused the shortcut tried out, as it refuses a macro's (`conflicts`).
  bool triedOutRefused() const;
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
  // Registers the macros', the Quick Run and the tried-out shortcuts, unless they are those
  // registered; true when the refused ones changed.
  bool registerAll();

  const ApplicationServices& services_;
  std::map<Uuid, Hotkey> macroHotkeys_;  // at the last registerFor
  std::optional<Hotkey> triedOut_;
  std::set<Uuid> conflicts_;
  std::map<Uuid, Uuid> heldByMacro_;
  std::optional<std::map<Uuid, Hotkey>> registered_;
  int quickRunVersion_ = 0;
};

}  // namespace brindlet
