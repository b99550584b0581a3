#pragma once
// The tray's menu as a plain value, computed from the application object's state: what the
// menu shows, in order, and what each item does. The tray turns it into a QMenu and rebuilds
// that only when the value changes.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agents/agent_activity.h"
#include "base/time.h"
#include "core/main_window/timer_line.h"
#include "model/macro.h"
#include "stores/running_timer.h"

namespace brindlet::TrayMenu {

enum class Action {
  none,
  attend,         // argument: the waiting session's id
  clearWaiting,
  stopTimer,      // argument: the timer's name
  runMacro,       // argument: the macro's id
  quickRun,
  pause,          // a check item: checked while paused
  openEditor,
  openSettings,
  installUpdate,
  quit,
};

struct Item {
  enum class Kind { button, text, separator, submenu };
  Kind kind = Kind::button;
  std::string text{};
  Action action = Action::none;
  std::string argument{};
  bool checkable = false;
  bool checked = false;
  std::vector<Item> children{};

  friend bool operator==(const Item&, const Item&) = default;
};

// The application object's state that the menu shows, looked at while the menu is built (the
// macros are not copied: there may be thousands).
struct State {
  std::vector<AgentActivity::Session> waiting{};
  std::vector<RunningTimer> timers{};
  std::span<const Macro> macros{};  // in the sidebar's order
  std::vector<std::string> folders{};
  bool isPaused = false;
  std::optional<std::string> readyUpdate{};  // the version of a downloaded update
};

std::vector<Item> build(const State& state, Timestamp now);

}  // namespace brindlet::TrayMenu
