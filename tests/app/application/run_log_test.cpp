// The run log: which records count towards usage, what waits to be written, and the feed's
// batches.
#include <gtest/gtest.h>

#include "app/core_application.h"
#include "core/application/run_log.h"
#include "support/posted_events.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

class RunLogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureCoreApplication(); }

  // A one-second run of the macro with an id of its own, so two calls make two different runs even
  // for the same macro. The start time is fixed, which keeps the records independent of the clock.
  RunRecord ended(const Uuid& macro, RunStatus status = RunStatus::success) {
    RunRecord record;
    record.id = Uuid::random();
    record.macroID = macro;
    record.startedAt = Timestamp{} + 1000h;
    record.endedAt = record.startedAt + 1s;
    record.status = status;
    return record;
  }

  testing::TempDir folder;
  std::shared_ptr<FileSaver> saver = std::make_shared<FileSaver>();
  std::vector<RunBatch> batches;
  int usageWrites = 0;
  // Declared last because its callbacks write to the members above and its file uses the folder
  // and the saver: it is built after them and destroyed before them.
  RunLog log{[this](const RunBatch& batch) { batches.push_back(batch); }, [this] { ++usageWrites; },
             SavedFile{.path = folder / "activity.json", .saver = saver, .done = {}, .unreadable = {}}};
};

TEST_F(RunLogTest, ARunCountsOnceAndOnlyOnceItHasEndedForReal) {
  const Uuid macro = Uuid::random();
  RunRecord running = ended(macro, RunStatus::running);
  // A run still going has no end time, unlike the record ended() makes.
  running.endedAt.reset();
  RunRecord dry = ended(macro);
  dry.isDryRun = true;
  EXPECT_FALSE(log.counts(running));
  EXPECT_FALSE(log.counts(dry));
  log.writeWaiting();
  EXPECT_EQ(usageWrites, 0) << "nothing counted, nothing written";

  const RunRecord done = ended(macro);
  EXPECT_TRUE(log.counts(done));
  EXPECT_FALSE(log.counts(done)) << "the same run's record again";
  // A failed run counts too: what matters is that it ended and wasn't a dry run.
  EXPECT_TRUE(log.counts(ended(macro, RunStatus::failed)));
  log.writeWaiting();
  log.writeWaiting();
  // Two runs were counted, but one write covers both, and the second request finds nothing
  // waiting.
  EXPECT_EQ(usageWrites, 1);
}

TEST_F(RunLogTest, TheActivityWaitingIsWrittenOnRequestAndTheFeedNamesEachTurnsRuns) {
  const Uuid first = Uuid::random(), second = Uuid::random();
  const RunRecord a = ended(first), b = ended(second);
  // Only the first run is kept, while both are noted: the activity file therefore gets one record
  // and the feed names two runs.
  log.keep(a);
  log.note(a);
  log.note(b);
  EXPECT_TRUE(batches.empty()) << "the feed waits for the loop to come round";
  log.writeWaiting();
  // The write goes through the saver, so the file is read back only after the flush.
  saver->flush();
  EXPECT_EQ(ActivityLog::load(folder / "activity.json").records().size(), 1u);
  EXPECT_EQ(log.activity().records().size(), 1u);

  testing::runPostedEvents();
  // Both notes came before the loop turned, so they arrive as one batch.
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].runs, (std::set<Uuid>{a.id, b.id}));
  EXPECT_EQ(batches[0].macros, (std::set<Uuid>{first, second}));
}

}  // namespace
}  // namespace brindlet
