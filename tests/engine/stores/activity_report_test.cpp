/*
 * Checks, word for word, the text that ActivityLog::report() makes of one macro's entries. The
 * macro passed in supplies the heading and picks the entries, the number limits how many are
 * shown, and the given time is what ages are counted from. Runs are added oldest first, since the
 * log puts the latest add on top whatever its start time.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/stores/store_test_support.h"
#include "model/macro.h"
#include "stores/activity_log.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::stepLog;

// Fixed and handed to report(), so the ages in the expected texts don't depend on the clock.
const Timestamp now = at("2026-06-15T12:00:00Z");

Macro macroNamed(std::string name, bool enabled) {
  Macro macro;
  macro.name = std::move(name);
  macro.isEnabled = enabled;
  return macro;
}

// The end is always a second after the start, yet a run started at `now` is reported as "in 0
// seconds": ages count from the start.
RunRecord ended(const Macro& macro, RunStatus status, Timestamp started,
                std::optional<std::string> error = {}, std::string trigger = "Manual") {
  RunRecord r;
  r.id = Uuid::random();
  r.macroID = macro.id;
  r.macroName = macro.name;
  r.trigger = std::move(trigger);
  r.startedAt = started;
  r.endedAt = started + 1s;
  r.status = status;
  r.error = std::move(error);
  return r;
}

TEST(ActivityReportTest, SaysWhenNothingIsRecorded) {
  const ActivityLog log;
  // Only a macro that is switched off gets the closing sentence about ignored triggers; the rest
  // is the same for both.
  EXPECT_EQ(log.report(macroNamed("Tea", false), 5, now),
            "\u201CTea\u201D is switched off.\n"
            "Nothing is recorded for it: since Brindlet last started keeping track, its trigger "
            "hasn't happened and it hasn't been run.\n"
            "While it's switched off its triggers are ignored.");
  EXPECT_EQ(log.report(macroNamed("Tea", true), 5, now),
            "\u201CTea\u201D is switched on.\n"
            "Nothing is recorded for it: since Brindlet last started keeping track, its trigger "
            "hasn't happened and it hasn't been run.");
}

TEST(ActivityReportTest, OneLinePerEntryNewestFirstWithStepsOnlyUnderFailures) {
  const Macro tea = macroNamed("Tea", true);
  const Macro other = macroNamed("Other", true);
  ActivityLog log;
  // Ages are given in the largest unit that fits, rounded down: 400 days make 1 year, 40 days 1
  // month, 15 days 2 weeks, 36 hours 1 day, and 3 minutes 20 seconds 3 minutes.
  log.add(ended(tea, RunStatus::success, now - 400 * 24h));
  log.add(ended(tea, RunStatus::dropped, now - 40 * 24h, "Already running, so this trigger was ignored."));
  log.add(ended(tea, RunStatus::rateLimited, now - 15 * 24h));
  log.add(ended(tea, RunStatus::cancelled, now - 36h));
  // Four equal held runs fold into one entry, which the report words as "4 times in a row". The
  // empty trigger is shown as "?".
  for (int i = 0; i < 4; ++i) log.add(ended(tea, RunStatus::held, now - 3h, "Snoozed.", ""));
  RunRecord failed = ended(tea, RunStatus::failed, now - 3min - 20s, "“fetch” failed: Not found");
  failed.steps.push_back(stepLog("fetch", "http", RunStatus::failed, "Get it", "Not found"));
  // With neither label nor message, the line is just name, type and outcome. The skipped step
  // below does have a message, but the report leaves it out.
  failed.steps.push_back(stepLog("quiet", "shell", RunStatus::failed));
  failed.steps.push_back(stepLog("done", "notification", RunStatus::success));
  failed.steps.push_back(stepLog("later", "notification", RunStatus::skipped, "", "Would: notify"));
  log.add(failed);
  log.add(ended(other, RunStatus::success, now - 1min));
  // It has no reason, so it doesn't fold into the "Snoozed." entry, and its line ends after the
  // outcome.
  log.add(ended(tea, RunStatus::held, now, std::nullopt, "Wi-Fi"));

  EXPECT_EQ(log.report(tea, 10, now),
            "\u201CTea\u201D is switched on.\n"
            "- in 0 seconds, started by Wi-Fi: didn't run.\n"
            "- 3 minutes ago, started by Manual: FAILED. “fetch” failed: Not found\n"
            "    \u201CGet it\u201D fetch (http): FAILED. Not found\n"
            "    quiet (shell): FAILED\n"
            "    done (notification): done\n"
            "    later (notification): skipped\n"
            "- 3 hours ago, started by ?: didn't run (4 times in a row). Snoozed.\n"
            "- 1 day ago, started by Manual: was stopped.\n"
            "- 2 weeks ago, started by Manual: was suspended.\n"
            "- 1 month ago, started by Manual: was ignored. Already running, so this trigger was ignored.\n"
            "- 1 year ago, started by Manual: ran to the end.");

  // A limit below 1 still shows the newest entry.
  EXPECT_EQ(log.report(tea, 0, now),
            "\u201CTea\u201D is switched on.\n"
            "- in 0 seconds, started by Wi-Fi: didn't run.");
}

TEST(ActivityReportTest, TheStepsALongRunLeftOutAreOneLine) {
  const Macro tea = macroNamed("Tea", true);
  RunRecord failed = ended(tea, RunStatus::failed, now - 1min, "Broken");
  // 205 steps, 5 more than the two ends hold. The line for those 5 is printed bare, without the
  // type and outcome that real steps get.
  for (int i = 0; i < 2 * static_cast<int>(ActivityLog::stepsKeptAtEachEnd) + 5; ++i) {
    failed.steps.push_back(stepLog("s", "log", RunStatus::success));
  }
  ActivityLog log;
  log.add(failed);
  const std::string report = log.report(tea, 1, now);
  EXPECT_NE(report.find("    s (log): done\n    5 steps in between were left out\n    s (log): done"),
            std::string::npos)
      << report;
}

TEST(ActivityReportTest, WordsTimesInThePersonsDateLocale) {
  const Macro tea = macroNamed("Tea", true);
  ActivityLog log;
  log.add(ended(tea, RunStatus::success, now - 3min));
  // Set just around the call, so report() must look the locale up each time it runs. Only the age
  // is translated; the sentence around it stays English.
  setenv("LC_TIME", "de_DE.UTF-8", 1);
  const std::string report = log.report(tea, 1, now);
  unsetenv("LC_TIME");
  EXPECT_EQ(report, "\u201CTea\u201D is switched on.\n- vor 3 Minuten, started by Manual: ran to the end.");
}

}  // namespace
}  // namespace brindlet
