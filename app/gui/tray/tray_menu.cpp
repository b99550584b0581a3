/*
 * Turns a state and a time into the tray menu's items, top to bottom: waiting sessions, timers,
 * macros, then the fixed commands. Small helpers make one item each, and `build` appends them in
 * order. An item carries no callback, only an action and a string argument, which `Tray::choose`
 * later resolves against the state of that moment. The same state and time give an equal list,
 * which the tray's comparison with the shown one relies on.
 */
#include "gui/tray/tray_menu.h"

#include <algorithm>
#include <chrono>

#include "base/app_info.h"
#include "base/relative_time.h"
#include "core/linux_wording.h"

namespace brindlet::TrayMenu {

namespace {

Item separator() { return {.kind = Item::Kind::separator}; }
Item text(std::string line) { return {.kind = Item::Kind::text, .text = std::move(line)}; }
Item button(std::string label, Action action, std::string argument = {}) {
  return {.text = std::move(label), .action = action, .argument = std::move(argument)};
}

Item macroItem(const Macro& macro) {
  return button(macro.name.empty() ? "Untitled" : macro.name, Action::runMacro, macro.id.string());
}

// The label holds the elapsed time, so a later `now` can change the item though the session is the
// same.
Item waitingItem(const AgentActivity::Session& session, Timestamp now) {
  return button(session.title() + " \u00B7 " + relativeTime(session.since, now, RelativeStyle::numericNarrow),
                Action::attend, session.id);
}

Item timerItem(const RunningTimer& timer, Timestamp now) {
  Item submenu{.kind = Item::Kind::submenu, .text = timerLine(timer, now)};
  submenu.children.push_back(button("Stop Timer", Action::stopTimer, timer.name));
  if (!timer.startedBy.empty()) submenu.children.push_back(text("Started by " + timer.startedBy));
  return submenu;
}

}  // namespace

std::vector<Item> build(const State& state, Timestamp now) {
  std::vector<Item> menu;
  if (!state.waiting.empty()) {
    menu.push_back(text("Waiting for you"));
    for (const auto& session : state.waiting) menu.push_back(waitingItem(session, now));
    if (state.waiting.size() >= 2) menu.push_back(button("Clear These", Action::clearWaiting));
    menu.push_back(separator());
  }

  for (const auto& timer : state.timers) menu.push_back(timerItem(timer, now));
  if (!state.timers.empty()) menu.push_back(separator());

  // Pointers into the caller's macros, good only during this call; the items copy the strings they
  // need.
  std::vector<const Macro*> inMenu;
  for (const auto& macro : state.macros) {
    if (macro.showInMenuBar && macro.isEnabled) inMenu.push_back(&macro);
  }
  if (inMenu.empty()) menu.push_back(text(std::string(LinuxWording::noMenuMacros)));
  std::size_t pinned = 0;
  for (const Macro* macro : inMenu) {
    if (!macro->isPinned) continue;
    menu.push_back(macroItem(*macro));
    ++pinned;
  }
  // Divides pinned macros from the others only when both exist: 2 pinned of 5 get a line, 5 of 5
  // don't.
  if (pinned > 0 && pinned < inMenu.size()) menu.push_back(separator());
  for (const Macro* macro : inMenu) {
    if (!macro->isPinned && macro->folder.empty()) menu.push_back(macroItem(*macro));
  }
  // A pinned macro is left out here, as it is already listed above; a folder left with no macros
  // gets no submenu.
  for (const auto& folder : state.folders) {
    Item submenu{.kind = Item::Kind::submenu, .text = folder};
    for (const Macro* macro : inMenu) {
      if (!macro->isPinned && macro->folder == folder) submenu.children.push_back(macroItem(*macro));
    }
    if (!submenu.children.empty()) menu.push_back(std::move(submenu));
  }

  menu.push_back(separator());
  menu.push_back(button("Quick Run\u2026", Action::quickRun));
  Item pause = button("Pause All Triggers", Action::pause);
  // Choosing a check item passes on its new checked state, which `Tray::choose` hands to
  // `setPaused`.
  pause.checkable = true;
  pause.checked = state.isPaused;
  menu.push_back(std::move(pause));
  menu.push_back(button("Open Editor\u2026", Action::openEditor));
  menu.push_back(button("Settings\u2026", Action::openSettings));
  if (state.readyUpdate) menu.push_back(button("Restart to Update to " + *state.readyUpdate, Action::installUpdate));
  menu.push_back(separator());
  // No shortcut beside Quit: a tray's menu has no keyboard focus for one to work in.
  menu.push_back(button("Quit " + std::string(AppInfo::name), Action::quit));
  return menu;
}

}  // namespace brindlet::TrayMenu
