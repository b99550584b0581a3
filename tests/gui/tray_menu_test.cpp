// The tray menu's description: which items show, in which order, for the model's state.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include <functional>

#include "gui/gui_application.h"
#include "gui/tray/menu_filler.h"
#include "gui/tray/tray_menu.h"

namespace brindlet {
namespace {

using TrayMenu::Action;
using TrayMenu::Item;
using namespace std::chrono_literals;

// A fixed moment, 14:00 UTC on 2 March 2026, passed to build in place of the clock so that ages
// and end times come out the same on each run. The expected texts are in UTC too: three minutes
// later reads 2:03 PM.
const Timestamp now = std::chrono::sys_days(std::chrono::year(2026) / 3 / 2) + 14h;

// Sets these three fields only. The cases rely on the defaults of the rest: a macro is switched on
// and shown in the menu unless a test says otherwise.
Macro macro(std::string name, std::string folder = {}, bool pinned = false) {
  Macro made;
  made.name = std::move(name);
  made.folder = std::move(folder);
  made.isPinned = pinned;
  return made;
}

// The menu as lines: "---" for a separator, "(text)" for a text, "[name: a, b]" for a submenu.
std::vector<std::string> lines(const std::vector<Item>& items) {
  // Only kind, text and children reach the lines. Actions, arguments and check marks are left out,
  // so a test that cares for them has to look at the items themselves.
  std::vector<std::string> out;
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Kind::separator:
        out.push_back("---");
        break;
      case Item::Kind::text:
        out.push_back("(" + item.text + ")");
        break;
      case Item::Kind::button:
        out.push_back(item.text);
        break;
      case Item::Kind::submenu: {
        std::string line = "[" + item.text + ":";
        // Children are flattened by the same function and parted by a space, with no comma: "Stop
        // Timer" and the text "Started by Brew" become "Stop Timer (Started by Brew)".
        for (const auto& child : lines(item.children)) line += " " + child;
        out.push_back(line + "]");
        break;
      }
    }
  }
  return out;
}

// Everything after the macros.
const std::vector<std::string> tail = {"---", "Quick Run\u2026", "Pause All Triggers", "Open Editor\u2026",
                                       "Settings\u2026", "---", "Quit Brindlet"};

std::vector<std::string> withTail(std::vector<std::string> head) {
  // The tail is that of a model with no update ready; a menu built with readyUpdate has one more
  // item and doesn't match it.
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(TrayMenu, MacrosArePlacedByPinFolderAndSwitch) {
  Macro off = macro("Off");
  off.isEnabled = false;
  Macro hidden = macro("Hidden");
  hidden.showInMenuBar = false;
  Macro unnamed = macro("");
  struct Case {
    const char* what;
    std::vector<Macro> macros;
    std::vector<std::string> folders;
    std::vector<std::string> expected;
  };
  // In the case of several folders, Alpha comes before Zed because the folder list says so, though
  // Z is the first macro. "Case" names the folder "alpha", which isn't in the list, and shows
  // nowhere; "Empty" has no macros and gets no submenu.
  const std::vector<Case> cases = {
      {"nothing to show", {}, {}, withTail({"(No macros in the tray's menu)"})},
      {"a switched-off or hidden macro is left out", {off, hidden}, {}, withTail({"(No macros in the tray's menu)"})},
      {"pinned first, a separator, then the rest",
       {macro("A"), macro("P", "", true), macro("B")},
       {},
       withTail({"P", "---", "A", "B"})},
      {"only pinned ones: no separator", {macro("P", "", true), macro("Q", "Work", true)}, {"Work"}, withTail({"P", "Q"})},
      {"none pinned: no separator", {macro("A"), macro("B")}, {}, withTail({"A", "B"})},
      {"a pinned macro in a folder stays among the pinned",
       {macro("P", "Work", true), macro("W", "Work")},
       {"Work"},
       withTail({"P", "---", "[Work: W]"})},
      {"folders in the model's order, after the loose macros; exact names only",
       {macro("Z", "Zed"), macro("A", "Alpha"), macro("L"), macro("Case", "alpha")},
       {"Alpha", "Zed", "Empty"},
       withTail({"L", "[Alpha: A]", "[Zed: Z]"})},
      {"a folder whose macros are all pinned has no submenu",
       {macro("P", "Work", true), macro("A")},
       {"Work"},
       withTail({"P", "---", "A"})},
      {"an empty name reads Untitled", {unnamed}, {}, withTail({"Untitled"})},
  };
  for (const auto& c : cases) {
    // Fields not named here keep their defaults, so no session or timer puts lines above the
    // macros.
    EXPECT_EQ(lines(TrayMenu::build({.macros = c.macros, .folders = c.folders}, now)), c.expected) << c.what;
  }
}

TEST(TrayMenu, WaitingSessionsAndTimersComeFirst) {
  AgentActivity::Session one{.id = "claude-code:1", .agent = "claude-code", .project = "shop", .since = now - 3min};
  AgentActivity::Session two{.id = "codex:2", .agent = "codex", .since = now - 2h};
  RunningTimer tea{.name = "Tea", .startedAt = now - 1min, .endsAt = now + 3min, .startedBy = "Brew"};
  // Ended a minute before now: the time left stops at 0 sec instead of going negative, while the
  // end still reads 1:59. With startedBy empty, its submenu has no "Started by" line.
  RunningTimer past{.name = "Late", .startedAt = now - 10min, .endsAt = now - 1min, .startedBy = ""};

  const std::vector<Macro> macros{macro("A")};
  auto menu = lines(TrayMenu::build({.waiting = {one}, .macros = macros}, now));
  // The title is asked of the session, so this pins the age and the layout but not how a title is
  // worded. A single session gets no "Clear These".
  EXPECT_EQ(menu, withTail({"(Waiting for you)", one.title() + " \u00B7 3m ago", "---", "A"}));

  menu = lines(TrayMenu::build({.waiting = {one, two}, .timers = {tea, past}}, now));
  // The second session brings "Clear These", and each group ends with its own separator. The space
  // before PM is a narrow no-break one, so an ordinary space wouldn't match.
  EXPECT_EQ(menu, withTail({"(Waiting for you)", one.title() + " \u00B7 3m ago", two.title() + " \u00B7 2h ago",
                            "Clear These", "---",
                            "[Tea: 3 min left, until 2:03\u202FPM: Stop Timer (Started by Brew)]",
                            "[Late: 0 sec left, until 1:59\u202FPM: Stop Timer]", "---",
                            "(No macros in the tray's menu)"}));
}

TEST(TrayMenu, ItemsCarryTheirActions) {
  const std::vector<Macro> macros{macro("A")};
  const Macro& a = macros.front();
  RunningTimer tea{.name = "Tea", .startedAt = now, .endsAt = now + 1min, .startedBy = ""};
  const auto menu = TrayMenu::build({.timers = {tea}, .macros = macros, .isPaused = true, .readyUpdate = "2.1"}, now);
  // By position: 0 is the timer, 1 a separator, 2 the macro, 3 a separator, 4 Quick Run, 5 the
  // pause item, 8 the update. A new item higher up shifts these numbers.
  EXPECT_EQ(menu[0].children[0].action, Action::stopTimer);
  // A timer is stopped by its name, whereas a macro is run by its id, as checked below, which
  // holds even if two macros share a name.
  EXPECT_EQ(menu[0].children[0].argument, "Tea");
  EXPECT_EQ(menu[2].action, Action::runMacro);
  EXPECT_EQ(menu[2].argument, a.id.string());
  const Item& pause = menu[5];
  // The text stays the same while paused; only the check mark tells the state.
  EXPECT_EQ(pause.text, "Pause All Triggers");
  EXPECT_TRUE(pause.checkable);
  EXPECT_TRUE(pause.checked);
  EXPECT_EQ(menu[8].text, "Restart to Update to 2.1");
  EXPECT_EQ(menu.back().action, Action::quit);
}

// A shortcut beside an item means nothing in a tray's menu, which has no keyboard focus to
// press it in: the menu as shown names none, in its submenus neither.
TEST(TrayMenu, TheShownMenuNamesNoShortcut) {
  testing::ensureGuiApplication();
  const std::vector<Macro> macros{macro("A", {}, true), macro("B", "Work")};
  RunningTimer tea{.name = "Tea", .startedAt = now, .endsAt = now + 1min, .startedBy = ""};
  // A timer, a pinned macro, a folder and a ready update together, so that there are submenus to
  // search as well as the top level.
  const auto items = TrayMenu::build(
      {.timers = {tea}, .macros = macros, .folders = {"Work"}, .isPaused = true, .readyUpdate = "2.1"}, now);
  QMenu shown;
  TrayMenu::fill(shown, items, [](const Item&, bool) {});
  std::vector<std::string> named;
  // A std::function, because the lambda calls itself for each submenu and needs a name to do it
  // by.
  const std::function<void(const QMenu&)> look = [&](const QMenu& menu) {
    for (const QAction* action : menu.actions()) {
      if (!action->shortcut().isEmpty()) named.push_back(action->text().toStdString());
      if (action->menu() != nullptr) look(*action->menu());
    }
  };
  look(shown);
  // An empty menu would name no shortcut either; this makes sure there was something to search.
  // Separators count as actions here.
  EXPECT_GT(shown.actions().size(), 8);
  EXPECT_EQ(named, std::vector<std::string>{});
}

}  // namespace
}  // namespace brindlet
