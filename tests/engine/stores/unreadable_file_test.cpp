/*
 * Checks what becomes of a store's file whose contents can't be used: it is moved aside under a
 * name ending in .unreadable, the person is told once, and the store carries on as if it had been
 * empty. A table puts the same damaged text through several stores, each with a real change made
 * to it. The other tests look at single rules: how the new name is chosen, that plain readers move
 * nothing, and what is said when the move fails.
 */
#include "stores/unreadable_file.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <functional>
#include <string>
#include <vector>

#include "engine/stores/macro_fixture.h"
#include "engine/stores/store_test_support.h"
#include "exchange/proposals.h"
#include "stores/activity_log.h"
#include "stores/global_store.h"
#include "stores/json_file.h"
#include "stores/last_events.h"
#include "stores/macro_history.h"
#include "stores/timer_center.h"
#include "stores/usage_store.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::readText;
using testing::runCoroutine;
using testing::TempDir;
using testing::writeText;
using testing::fetchMacro;

// What the person hears.
struct Told {
  std::vector<std::string> sentences;
  // The returned function points back to this object, so it must stay alive and in place as long
  // as a store may call it.
  UnreadableFile::Tell tell() {
    return [this](const std::string& sentence) { sentences.push_back(sentence); };
  }
};

// One store over a file of its own in `support`: the file's name there, and one change made
// through the store built over it, as the application builds it.
struct StoreCase {
  // Shown only in failure messages.
  std::string name;
  std::filesystem::path file;  // relative to the support folder
  // Takes both the folder and the file because some stores are built over a folder and need only
  // the unreadable callback from the SavedFile.
  std::function<void(const std::filesystem::path& support, const SavedFile& file)> change;
};

// Has the id of the fetch macro, the same one the usage case counts under, and ends the moment it
// starts.
RunRecord finishedRun() {
  RunRecord run;
  run.id = Uuid::random();
  run.macroID = fetchMacro().id;
  run.macroName = "Fetch";
  run.trigger = "Manual";
  run.startedAt = std::chrono::system_clock::now();
  run.endedAt = run.startedAt;
  run.status = RunStatus::success;
  return run;
}

const std::vector<StoreCase>& storeCases() {
  // Built once, at the first call, and kept for the rest of the run, so the reference handed out
  // stays valid.
  static const std::vector<StoreCase> cases = {
      {"globals", "globals.json",
       [](const std::filesystem::path&, const SavedFile& file) {
         // The stores that work through coroutines get an io context of their own, which
         // runCoroutine() drives until the change is made.
         asio::io_context io;
         auto store = std::make_shared<GlobalStore>(io.get_executor(), file);
         runCoroutine(io, store->set("counter", Value("6")));
       }},
      {"timers", "timers.json",
       [](const std::filesystem::path&, const SavedFile& file) {
         asio::io_context io;
         auto timers = TimerCenter::make(io.get_executor(), file);
         runCoroutine(io, timers->start("Tea", 60, "Tea Macro", std::chrono::system_clock::now()));
       }},
      {"last events", "last-events.json",
       [](const std::filesystem::path&, const SavedFile& file) {
         LastEvents(file).record({{"a", Value(1)}}, fetchMacro().id, std::chrono::system_clock::now());
       }},
      {"usage", "usage.json",
       [](const std::filesystem::path&, const SavedFile& file) {
         const UsageStore store(file);
         // Reading comes first, as in the activity case below: that is when the damaged file is
         // found, and the later save needs its name to be free.
         std::map<Uuid, MacroUsage> usage = store.load();
         usage[fetchMacro().id].count(finishedRun());
         store.save(usage);
       }},
      {"activity", "activity.json",
       [](const std::filesystem::path&, const SavedFile& file) {
         ActivityLog log = ActivityLog::load(file);
         log.add(finishedRun());
         log.save(file);
       }},
      {"proposals' decisions", "Proposals/decisions.json",
       [](const std::filesystem::path& support, const SavedFile& file) {
         Proposals(support / "Proposals", Proposals::randomId, file.unreadable)
             .decide("0badc0de", "Fetch", true, std::chrono::system_clock::now());
       }},
      {"history versions", "History/" + fetchMacro().id.string() + "/1700000000.json",
       [](const std::filesystem::path& support, const SavedFile& file) {
         // Keeps a new version under the present time, while the damaged file has an older time as
         // its name. So here the change lands in another file than the one set aside.
         MacroHistory(support / "History", file.unreadable).keep(fetchMacro(), std::chrono::system_clock::now());
       }},
  };
  return cases;
}

TEST(UnreadableFileTest, AStoreFileWithAStrayCommaIsKeptAsideAndToldOnceWhenTheStoreChanges) {
  // The comma before the closing brace is all that makes this invalid JSON.
  const std::string handEdited = R"({"counter":"3","kept1":"one","kept2":"two",})";
  for (const StoreCase& store : storeCases()) {
    TempDir support;
    const std::filesystem::path file = support / store.file;
    writeText(file, handEdited);
    Told told;
    testing::TestFiles files;
    SavedFile saved = files(file);
    saved.unreadable = told.tell();
    store.change(support.path(), saved);
    // The saver may write later than the change returns. Without waiting for it, the count of
    // files below could come too early.
    files.saver->flush();

    std::filesystem::path aside = file;
    aside += ".unreadable";
    EXPECT_EQ(readText(aside), handEdited) << store.name;
    // One entry is the file set aside, the other the newly written one. A third would be a
    // leftover or a second copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2)
        << store.name << ": the change was saved beside it";
    // Reading and then saving must not report the same file twice.
    ASSERT_EQ(told.sentences.size(), 1u) << store.name;
    EXPECT_NE(told.sentences[0].find("\u201C" + aside.string() + "\u201D"), std::string::npos)
        << store.name << ": " << told.sentences[0];
  }
}

TEST(UnreadableFileTest, FilesOfTheRightJsonButTheWrongShapeAreKeptToo) {
  // These all parse, so a check of the syntax alone would accept them. Loading is enough to set
  // them aside, with no change made.
  for (const char* content : {"[]", R"({"entries": 3})", "\"text\""}) {
    TempDir support;
    const std::filesystem::path file = support / "activity.json";
    writeText(file, content);
    Told told;
    testing::TestFiles files;
    SavedFile saved = files(file);
    saved.unreadable = told.tell();
    EXPECT_TRUE(ActivityLog::load(saved).entries().empty()) << content;
    EXPECT_EQ(readText(support / "activity.json.unreadable"), content);
    EXPECT_EQ(told.sentences.size(), 1u) << content;
  }
}

TEST(UnreadableFileTest, AnEarlierFileSetAsideIsNeverReplaced) {
  TempDir dir;
  const std::filesystem::path file = dir / "globals.json";
  writeText(dir / "globals.json.unreadable", "first");
  writeText(dir / "globals.json.unreadable-2", "second");
  writeText(file, "third");
  // The plain name and -2 are taken, so the count goes on to -3.
  EXPECT_EQ(UnreadableFile::setAside(file), dir / "globals.json.unreadable-3");
  EXPECT_EQ(readText(dir / "globals.json.unreadable"), "first");
  EXPECT_EQ(readText(dir / "globals.json.unreadable-2"), "second");
  EXPECT_EQ(readText(dir / "globals.json.unreadable-3"), "third");
  // The file is moved and not copied, which frees its name for the next save.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(UnreadableFileTest, ReadersThatNeverWriteMoveNothing) {
  TempDir dir;
  const std::filesystem::path file = dir / "activity.json";
  writeText(file, "{,}");
  // The command line's reading, and a store's file without a saver.
  EXPECT_TRUE(ActivityLog::load(file).entries().empty());
  writeText(dir / "last-events.json", "{,}");
  // Has a path but neither a saver nor a callback, so the store can read the file but must leave
  // it where it is.
  EXPECT_EQ(LastEvents(SavedFile{.path = dir / "last-events.json"}).event(fetchMacro().id), std::nullopt);
  writeText(dir / "Proposals" / "decisions.json", "{,}");
  EXPECT_TRUE(Proposals(dir / "Proposals").decisions().empty());
  for (const char* name : {"activity.json", "last-events.json", "Proposals/decisions.json"}) {
    EXPECT_EQ(readText(dir / name), "{,}") << name;
  }
}

TEST(UnreadableFileTest, AFileThatCantBeMovedIsToldSo) {
  TempDir dir;
  Told told;
  // A folder in the way of every name it could go to: here, a file given as a folder.
  writeText(dir / "blocker", "a file");
  // "blocker" is a regular file, so no path beneath it can exist or be created, whatever rights
  // the test runs with.
  UnreadableFile::keep(dir / "blocker" / "globals.json", "its global variables", told.tell());
  ASSERT_EQ(told.sentences.size(), 1u);
  // rfind() with position 0 matches only at the start, so this checks the beginning of the
  // sentence.
  EXPECT_EQ(told.sentences[0].rfind("Brindlet couldn't read its global variables, nor set \u201C", 0), 0u)
      << told.sentences[0];
}

}  // namespace
}  // namespace brindlet
