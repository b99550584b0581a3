// The sidebar's plain rules: search and sections, the status button, dropped files, the row
// menu, snooze times and the rows' marks and countdowns.
#include <gtest/gtest.h>

#include <chrono>

#include "core/main_window/row_menu.h"
#include "core/main_window/row_state.h"
#include "core/main_window/sidebar_rules.h"
#include "core/main_window/snooze.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
namespace Rules = SidebarRules;

using testing::named;

// The sections as "Heading: name, name | Heading: …".
std::string sectionsText(const std::vector<Macro>& macros, const std::vector<std::string>& folders,
                         std::string_view query) {
  // Runs the search as the rules expect it: each name is folded before it is matched, and the
  // flags go into a vector parallel to the macros, so matches[i] must belong to macros[i].
  const Rules::NameSearch search(query);
  std::vector<bool> matches;
  for (const Macro& macro : macros) matches.push_back(search.matches(Rules::NameSearch::fold(macro.name)));
  std::string text;
  for (const auto& section : Rules::sections(macros, folders, matches)) {
    text += (text.empty() ? "" : " | ") + Rules::heading(section.folder) + ":";
    // The sections point to macros instead of holding copies, so the vector passed in must outlive
    // them.
    for (const Macro* macro : section.macros) text += " " + macro->name;
  }
  return text;
}

TEST(SidebarRules, SearchAndSections) {
  // "Check MAIL" tests that case is ignored. The two macros in "beta" stand apart in the list, yet
  // come out together and in their order.
  const std::vector<Macro> macros = {named("Mail digest"), named("Backup", "beta"), named("Check MAIL", "Alpha"),
                                     named("Lights", "beta")};
  const std::vector<std::string> folders = {"Alpha", "beta"};
  struct Case {
    std::string query;
    std::string sections;
  };
  // A blank query matches everything. Otherwise a folder without a match is left out, but "Macros"
  // keeps its heading even when empty, as "  light " shows.
  const std::vector<Case> cases = {
      {"", "Macros: Mail digest | Alpha: Check MAIL | beta: Backup Lights"},
      {" \t ", "Macros: Mail digest | Alpha: Check MAIL | beta: Backup Lights"},
      {"mail", "Macros: Mail digest | Alpha: Check MAIL"},
      {"  light ", "Macros: | beta: Lights"},
      {"beta", "Macros:"},  // folder names are not searched
      {"zzz", "Macros:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sectionsText(macros, folders, c.query), c.sections) << "“" << c.query << "”";
  }
  // Reordering needs a query that is empty after trimming, since moving rows in a filtered list
  // would leave their place among the hidden ones unclear.
  EXPECT_TRUE(Rules::reorderingAllowed(" \t"));
  EXPECT_FALSE(Rules::reorderingAllowed("x"));
  EXPECT_FALSE(Rules::reorderingAllowed("\n"));  // line breaks are not trimmed
}

TEST(SidebarRules, StatusButton) {
  // Missing permissions come first: with 2 of them and 1 payment account, the button speaks of the
  // permissions and opens their tab.
  EXPECT_EQ(Rules::statusButton(2, 1).label, "2 permissions needed");
  EXPECT_EQ(Rules::statusButton(2, 1).settingsTab, "permissions");
  EXPECT_EQ(Rules::statusButton(1, 0).label, "1 permission needed");
  const auto payment = Rules::statusButton(0, 3);
  // The text doesn't count the accounts, so 3 reads the same as 1 would.
  EXPECT_EQ(payment.label, "A payment account needs attention");
  EXPECT_EQ(payment.settingsTab, "accounts");
  EXPECT_TRUE(payment.help.empty());
  const auto settings = Rules::statusButton(0, 0);
  EXPECT_EQ(settings.label, "Settings");
  EXPECT_EQ(settings.symbol, "gearshape");
  EXPECT_FALSE(settings.warning);
  EXPECT_EQ(settings.settingsTab, "general");
}

TEST(SidebarRules, TheFirstExchangeOrJsonFileDroppedIsOffered) {
  using Files = std::vector<std::filesystem::path>;
  // The order of the drop decides: the text file is passed over and "share.brindlet" is taken
  // before "b.json" is reached.
  EXPECT_EQ(Rules::importableFile(Files{"/a/notes.txt", "/a/share.brindlet", "/a/b.json"}),
            std::filesystem::path("/a/share.brindlet"));
  EXPECT_EQ(Rules::importableFile(Files{"/a/notes.txt"}), std::nullopt);
  // Extensions are compared with case, so neither "JSON" nor "Brindlet" counts.
  EXPECT_EQ(Rules::importableFile(Files{"/a/MACRO.JSON", "/a/x.Brindlet"}), std::nullopt);
  EXPECT_EQ(Rules::importableFile(Files{"/a/m.json"}), std::filesystem::path("/a/m.json"));
}

TEST(SidebarRules, TextsOfDeletingAndNaming) {
  EXPECT_EQ(Rules::deleteTitle(named("Backup")), "Delete \u201CBackup\u201D?");
  EXPECT_EQ(Rules::newFolderName("  Work \t"), "Work");
  // A name of nothing but spaces and tabs gives no folder name, so no folder with a blank heading
  // can come from it.
  EXPECT_EQ(Rules::newFolderName(" \t "), std::nullopt);
  EXPECT_EQ(Rules::shownName(named("")), "Untitled");
  // Just the truly empty name is replaced. Spaces are shown as they are, unlike in the folder name
  // above, which is trimmed.
  EXPECT_EQ(Rules::shownName(named("  ")), "  ");
}

TEST(RowMenu, FoldersPinAndWake) {
  const Timestamp now = TimeZone::utc().instant(LocalTime{2026, 3, 10, 12, 0, 0, 0});
  const std::vector<std::string> folders = {"Home", "Work"};
  auto labels = [](const RowMenu::Content& menu) {
    std::string text;
    for (const auto& choice : menu.moveTo) text += (text.empty() ? "" : ", ") + choice.label;
    return text;
  };
  Macro loose = named("A");
  // A macro outside any folder isn't offered "No Folder", as it is there already.
  EXPECT_EQ(labels(RowMenu::content(loose, folders, now)), "Home, Work");
  EXPECT_EQ(labels(RowMenu::content(loose, {}, now)), "");
  Macro filed = named("B", "Work");
  filed.isPinned = true;
  const auto menu = RowMenu::content(filed, folders, now);
  // The macro's own folder, "Work", is left out, and "No Folder" comes first. That choice carries
  // an empty folder name, which stands for leaving the folder.
  EXPECT_EQ(labels(menu), "No Folder, Home");
  EXPECT_EQ(menu.moveTo.front().folder, "");
  EXPECT_EQ(menu.pinLabel, "Unpin from the Top of the Menu");
  EXPECT_EQ(RowMenu::content(loose, folders, now).pinLabel, "Pin to the Top of the Menu");

  filed.snoozedUntil = now + 2h;
  EXPECT_TRUE(RowMenu::content(filed, folders, now).canWake);
  // A snooze end that has passed stays in the macro but no longer counts, so it must be compared
  // with now and not just tested for being set.
  filed.snoozedUntil = now - 1s;
  EXPECT_FALSE(RowMenu::content(filed, folders, now).canWake);
}

TEST(Snooze, ChoicesEndsAndWords) {
  // The zone is dereferenced unchecked, so the test needs a system that knows this name. The days
  // used lie before the change to summer time at the end of March, so local hours and elapsed
  // hours agree.
  const TimeZone zone = *TimeZone::named("Europe/Berlin");
  const auto at = [&](int day, int hour, int minute) { return zone.instant(LocalTime{2026, 3, day, hour, minute, 0, 0}); };
  EXPECT_EQ(RowMenu::snoozeEnd(RowMenu::SnoozeChoice::forAnHour, at(10, 9, 0), zone), at(10, 10, 0));
  EXPECT_EQ(RowMenu::snoozeEnd(RowMenu::SnoozeChoice::forFourHours, at(10, 9, 0), zone), at(10, 13, 0));
  // The end is 8:00 local time on the next day, whatever the hour now: from 9:00 on the 10th that
  // is 23 hours.
  EXPECT_EQ(RowMenu::snoozeEnd(RowMenu::SnoozeChoice::untilTomorrowMorning, at(10, 9, 0), zone), at(11, 8, 0));
  // Waking has no end time, and the empty optional is what clears the snooze.
  EXPECT_EQ(RowMenu::snoozeEnd(RowMenu::SnoozeChoice::wakeNow, at(10, 9, 0), zone), std::nullopt);

  const Timestamp now = at(10, 12, 0);
  // The wording depends on the local calendar day: today gives the time alone, and the next day
  // gives "tomorrow" and the time. Expected texts are built with the zone's own formatting, so
  // they don't fix one way of writing a time.
  const std::string today = Snooze::describe(at(10, 18, 30), now, zone);
  EXPECT_EQ(today, zone.format(at(10, 18, 30), DateStyle::none, DateStyle::shortStyle));
  EXPECT_EQ(Snooze::describe(at(11, 7, 0), now, zone),
            "tomorrow " + zone.format(at(11, 7, 0), DateStyle::none, DateStyle::shortStyle));
  // Two days ahead and yesterday both fall outside those two cases and get the date as well.
  for (const Timestamp other : {at(12, 7, 0), at(9, 7, 0)}) {
    EXPECT_EQ(Snooze::describe(other, now, zone), zone.format(other, DateStyle::mediumStyle, DateStyle::shortStyle));
  }
}

TEST(RowState, OneMarkAndTheSpokenState) {
  const TimeZone zone = TimeZone::utc();
  const Timestamp now = zone.instant(LocalTime{2026, 3, 10, 12, 0, 0, 0});
  using Mark = RowState::Mark;
  struct Case {
    bool enabled;
    bool snoozed;
    RowState::Facts facts;
    Mark mark;
  };
  // The rows pin the precedence: running and then snoozed, suspended, needs setup, last run
  // failed. Missing setup is shown just for an enabled macro, so a disabled one with issues falls
  // through to the failed run or to no mark. The last row has a suspension ending exactly now,
  // which is already over.
  const std::vector<Case> cases = {
      {true, false, {}, Mark::none},
      {true, true, {.running = true, .hasIssues = true, .lastRunFailed = true}, Mark::running},
      {true, true, {.running = false, .hasIssues = true, .lastRunFailed = true}, Mark::snoozed},
      {true, false, {.running = false, .hasIssues = true, .lastRunFailed = true}, Mark::needsSetup},
      {false, false, {.running = false, .hasIssues = true, .lastRunFailed = true}, Mark::lastRunFailed},
      {false, false, {.running = false, .hasIssues = true, .lastRunFailed = false}, Mark::none},
      {false, true, {.running = false, .hasIssues = false, .lastRunFailed = false}, Mark::snoozed},
      {true, false, {.running = false, .hasIssues = true, .lastRunFailed = true, .suspendedUntil = now + 1s}, Mark::suspended},
      {true, true, {.running = false, .hasIssues = false, .lastRunFailed = false, .suspendedUntil = now + 1s}, Mark::snoozed},
      {true, false, {.running = false, .hasIssues = false, .lastRunFailed = true, .suspendedUntil = now}, Mark::lastRunFailed},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Macro macro = named("M");
    macro.isEnabled = cases[i].enabled;
    if (cases[i].snoozed) macro.snoozedUntil = now + 1h;
    EXPECT_EQ(RowState::mark(macro, cases[i].facts, now), cases[i].mark) << i;
  }
  Macro macro = named("M");
  EXPECT_EQ(RowState::spokenState(macro, now, zone), "");
  macro.snoozedUntil = now - 1s;
  // A snooze that ended a second ago is treated as none, in the spoken state here and in the mark
  // below.
  EXPECT_EQ(RowState::spokenState(macro, now, zone), "");
  EXPECT_EQ(RowState::mark(macro, {}, now), Mark::none);
  macro.snoozedUntil = now + 1h;
  EXPECT_EQ(RowState::spokenState(macro, now, zone), "Snoozed until " + Snooze::describe(now + 1h, now, zone));
  EXPECT_EQ(RowState::markTooltip(Mark::snoozed, macro, {}, now, zone),
            "Snoozed until " + Snooze::describe(now + 1h, now, zone) + ": its triggers are ignored for now");
  // The suspension's tooltip counts down the time left, 47 seconds, whereas the snooze above names
  // the moment it ends.
  EXPECT_EQ(RowState::markTooltip(Mark::suspended, macro, {.suspendedUntil = now + 47s}, now, zone),
            "Triggered too many times in a row: its triggers resume in 47 seconds");
  // The snooze still has an hour to run, but "Disabled" wins in the spoken state. The mark goes
  // the other way: a disabled, snoozed macro is marked as snoozed in the table above.
  macro.isEnabled = false;
  EXPECT_EQ(RowState::spokenState(macro, now, zone), "Disabled");
}

TEST(RowState, TimerCountdownAndTooltip) {
  // The same instant is passed to each call, so the real clock moving on during the test changes
  // nothing.
  const Timestamp now = std::chrono::system_clock::now();
  RunningTimer timer{.name = "Tea", .startedAt = now - 10s, .endsAt = now, .startedBy = ""};
  struct Case {
    std::chrono::milliseconds left;
    std::string shown;
  };
  // Time left is rounded up: 59.2 s becomes 60 s and reads "1m", 3541 s is 59 min 1 s and reads
  // "1h", and 3601 s reads "1h 1m". A timer already past its end shows "0s", not a negative time.
  for (const Case& c : std::vector<Case>{{59200ms, "1m"}, {3541s, "1h"}, {3601s, "1h 1m"}, {-5s, "0s"}, {45s, "45s"}}) {
    timer.endsAt = now + c.left;
    EXPECT_EQ(RowState::countdown(timer, now), c.shown) << c.left.count();
  }
  // The timer has an empty startedBy at this point, so the tooltip leaves the sentence out instead
  // of ending in a blank name.
  EXPECT_EQ(RowState::timerTooltip(timer, now).find("Started by"), std::string::npos);
  timer.startedBy = "Morning";
  EXPECT_TRUE(RowState::timerTooltip(timer, now).ends_with(". Started by Morning."));
}

}  // namespace
}  // namespace brindlet
