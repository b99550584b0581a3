/*
 * Drives a timer center with a clock moved by hand, so that hours pass without waiting. A test
 * makes a center with or without a file, then connects the finish callback, before which nothing
 * fires. Moving the clock and polling the io context lets due timers run. Finish events collect in
 * fired and each changed list of timers in told, and the tests compare both with what the center
 * returns and saves.
 */
#include "stores/timer_center.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/run/io_driver.h"
#include "engine/stores/store_test_support.h"
#include "base/brindlet_error.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::fixture;
using testing::fixtureText;
using testing::ManualClock;
using testing::TempDir;

// The callbacks set below capture this fixture and append to fired and told, so a center must not
// outlive the test that made it.
struct TimerCenterTest : ::testing::Test {
  testing::IoDriver driver;
  TempDir dir;
  std::filesystem::path file = dir / "Brindlet" / "timers.json";
  ManualClock clock{at("2026-04-01T08:00:00Z")};
  std::vector<TriggerEvent> fired;
  std::vector<std::vector<RunningTimer>> told;

  testing::TestFiles files;

  std::shared_ptr<TimerCenter> make(std::optional<std::filesystem::path> where) {
    // A save asked for by an earlier center may still be waiting. Without the flush, a center made
    // on the same file could read old contents.
    files.saver->flush();
    std::optional<SavedFile> saved;
    if (where) saved = files(*where);
    auto center =
        TimerCenter::make(driver.io.get_executor(), std::move(saved), clock.as<TimerCenter::Clock>());
    // Setting the callback reports nothing by itself, so told counts only changes made afterwards.
    driver.run(center->setOnChange([this](const auto& timers) { told.push_back(timers); }));
    return center;
  }
  void connect(TimerCenter& center) {
    // Timers already overdue fire within this call, so fired can be checked right after it.
    driver.run(center.setOnFinish([this](const TriggerEvent& event) { fired.push_back(event); }));
  }
  RunningTimer start(TimerCenter& center, std::string name, double seconds) {
    return driver.run(center.start(std::move(name), seconds, "Tea Macro", clock.now()));
  }
  void pass(Timestamp::duration by) {
    // The clock has to move first, since the handlers run by poll() compare against it. An io
    // context that ran out of work stays stopped until restart(), and poll() would then run
    // nothing.
    clock.advance(by);
    driver.io.restart();
    driver.io.poll();
  }
};

TEST_F(TimerCenterTest, NamesAreMatchedTrimmedAndWithoutLetterCase) {
  auto center = make(std::nullopt);
  connect(*center);
  const RunningTimer first = start(*center, "  Tea\n", 90);
  EXPECT_EQ(first.name, "Tea");
  EXPECT_EQ(first.id(), "tea");
  EXPECT_EQ(driver.run(center->timer("TEA")), first);

  pass(30s);
  // The first timer would end 90 seconds after the start. This one begins at 30 and ends at 120,
  // so the checks at 90 and 120 seconds tell the two apart.
  const RunningTimer second = start(*center, "tea", 90);
  ASSERT_EQ(driver.run(center->all()), std::vector<RunningTimer>{second});
  pass(60s);
  EXPECT_TRUE(fired.empty());  // the replaced timer never fires
  pass(30s);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].payload().at("timer"), Value("tea"));
  EXPECT_TRUE(driver.run(center->all()).empty());

  const RunningTimer accented = start(*center, "Caf\u00E9", 90);
  // One name has a composed é, the other a capital E followed by a combining accent. They match
  // only if the key is normalized as well as put in lower case.
  EXPECT_EQ(driver.run(center->timer("CAFE\u0301")), accented) << "canonically equivalent names are one timer";
}

TEST_F(TimerCenterTest, RefusesNamelessTimersAndLengthsOutsideAWeek) {
  auto center = make(std::nullopt);
  try {
    start(*center, " \t\n", 10);
    FAIL();
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "A timer needs a name");
  }
  // NaN compares false with everything, so a check for values that are too small or too large
  // would let it through. 604800 is 7 * 24 * 3600, a week exactly, and is accepted below.
  for (double seconds : {0.0, -5.0, std::nan(""), double(INFINITY), 604800.5}) {
    try {
      start(*center, "Tea", seconds);
      FAIL() << seconds;
    } catch (const BrindletError& error) {
      EXPECT_EQ(error.description(), "A timer must run for more than no time and at most a week");
    }
  }
  // A refused start must not announce a change.
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(start(*center, "Tea", 604800).length(), 604800);
}

TEST_F(TimerCenterTest, FinishEventCarriesNameLengthStarterAndLateness) {
  auto center = make(std::nullopt);
  connect(*center);
  start(*center, "Tea", 90);
  start(*center, "Bake", 7200);
  pass(90s);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].type(), "timer");
  EXPECT_EQ(fired[0].date(), clock.now());
  EXPECT_EQ(fired[0].payload(), (Value::Dict{{"timer", Value("Tea")},
                                             {"duration", Value("90 seconds")},
                                             {"seconds", Value(90)},
                                             {"startedBy", Value("Tea Macro")},
                                             {"lateBySeconds", Value(0)}}));
  // Long timers sleep at most an hour at a time and look at the wall clock in between.
  pass(1h);
  // Two steps, because the timer has to wake and go back to sleep on the way. Counted from the
  // start, they end at 3690 and 7290 seconds, and Bake is due at 7200.
  pass(1h);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1].payload().at("duration"), Value("2 hours"));
  EXPECT_EQ(fired[1].payload().at("seconds"), Value(7200));
  for (auto nap : clock.naps()) EXPECT_LE(nap, std::chrono::nanoseconds(1h));
}

TEST_F(TimerCenterTest, NothingIsScheduledBeforeTheFinishCallbackExists) {
  auto center = make(std::nullopt);
  start(*center, "Tea", 60);
  start(*center, "Egg", 148.6);
  pass(150s);
  EXPECT_TRUE(fired.empty());
  connect(*center);
  ASSERT_EQ(fired.size(), 2u);
  // Keyed by name, so the test doesn't depend on which of the two overdue timers fires first.
  std::map<std::string, Value> lateness;
  for (const TriggerEvent& event : fired) {
    lateness[event.payload().at("timer").stringValue()] = event.payload().at("lateBySeconds");
  }
  // Tea was due at 60 and is noticed at 150 seconds. Egg was due at 148.6.
  EXPECT_EQ(lateness.at("Tea"), Value(90));
  EXPECT_EQ(lateness.at("Egg"), Value(0));  // 1.4 seconds is not late

  // A second setOnFinish schedules nothing again.
  start(*center, "Soup", 60);
  connect(*center);
  pass(60s);
  // Three and not four: scheduling Soup a second time would have fired it twice.
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerCenterTest, StoppingRemovesWithoutFiring) {
  auto center = make(file);
  connect(*center);
  start(*center, "Tea", 60);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(driver.run(center->stop("nothing")), std::nullopt);
  // Stopping an unknown name changes nothing, so nobody is told.
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(driver.run(center->stop("TEA"))->name, "Tea");
  EXPECT_EQ(told.size(), 2u);
  EXPECT_TRUE(told.back().empty());
  // The file stays and holds an empty list.
  EXPECT_EQ(files.saved(file), "[]");
  pass(120s);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerCenterTest, FileListsSoonestFirstAndRestoresAfterARestart) {
  {
    auto center = make(file);
    start(*center, "apple", 300);
    start(*center, "Banana", 300);
    clock.advance(500ms);
    // Begins half a second in and ends at 61 seconds, while the other two end at 300. It was
    // started last but must be listed first.
    start(*center, "cake", 60.5);
    EXPECT_EQ(files.saved(file), fixtureText("timers.json"));
    ASSERT_EQ(told.back().size(), 3u);
    EXPECT_EQ(told.back()[1].name, "Banana");  // equal ends: capitals first
  }
  // The application was closed for two minutes: the overdue timer fires as soon as the center
  // is connected, a minute late, and the others go on.
  clock.advance(2min);
  auto center = make(file);
  EXPECT_EQ(driver.run(center->all()).size(), 3u);
  connect(*center);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].payload().at("timer"), Value("cake"));
  // The clock stands at 120.5 and cake was due at 61, so the 59.5 seconds are reported as 60.
  EXPECT_EQ(fired[0].payload().at("lateBySeconds"), Value(60));
  pass(3min);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerCenterTest, AFileWithOneIncompleteTimerRestoresNoneAndIsKeptAside) {
  // Hides the fixture's own file on purpose of place: this one lies directly in dir, which exists,
  // and copy_file() creates no folders.
  const auto file = dir / "timers.json";
  std::filesystem::copy_file(fixture("timers-missing-started-by.json"), file);
  auto center = make(file);
  EXPECT_TRUE(driver.run(center->all()).empty());
  EXPECT_EQ(testing::readText(dir / "timers.json.unreadable"), testing::readText(fixture("timers-missing-started-by.json")));
}

TEST_F(TimerCenterTest, WithoutAFileFiresAndTellsButNeverWrites) {
  auto center = make(std::nullopt);
  connect(*center);
  start(*center, "Tea", 1);
  pass(1s);
  EXPECT_EQ(fired.size(), 1u);
  // One for the start and one for the finish.
  EXPECT_EQ(told.size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace brindlet
