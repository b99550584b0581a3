#include "stores/file_saver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>

#include "base/brindlet_error.h"
#include "base/time.h"
#include "engine/catalogue/fixture_registry.h"
#include "engine/stores/store_test_support.h"
#include "model/json.h"
#include "root/composition.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::runCoroutine;
using testing::SlowWriter;
using testing::TempDir;

// A saver whose writer is holding its first write, of "a.json" with "1", until the test opens it.
struct HeldFileSaver : ::testing::Test {
  HeldFileSaver() {
    saver.save(dir / "a.json", "1");
    slow.started.get_future().wait();
  }

  TempDir dir;
  SlowWriter slow;
  FileSaver saver{slow.writer()};
};

TEST_F(HeldFileSaver, WritesInOrderAndALaterSnapshotReplacesOneStillWaiting) {
  saver.save(dir / "b.json", "1");
  saver.save(dir / "a.json", "2");
  saver.save(dir / "b.json", "2");  // replaces b 1, which never reached the disk
  slow.open();
  saver.flush();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a.json", "1"}, {"b.json", "2"}, {"a.json", "2"}};
  EXPECT_EQ(slow.writes, expected);
  EXPECT_EQ(testing::readText(dir / "a.json"), "2");
  EXPECT_EQ(testing::readText(dir / "b.json"), "2");
}

TEST(FileSaverTest, AFailedWriteLeavesTheFileAndLaterSavesGoOn) {
  TempDir dir;
  bool failing = true;
  FileSaver saver([&](const std::filesystem::path& path, std::string_view text) {
    if (failing) throw std::runtime_error("disk full");
    FileSaver::atomicWriter()(path, text);
  });
  saver.save(dir / "a.json", "lost");
  saver.flush();
  EXPECT_FALSE(std::filesystem::exists(dir / "a.json"));
  failing = false;
  saver.save(dir / "a.json", "kept");
  saver.flush();
  EXPECT_EQ(testing::readText(dir / "a.json"), "kept");
}

TEST(FileSaverTest, EachRequestHearsWhyItFailedAndAReplacedOneHearsNothing) {
  TempDir dir;
  SlowWriter slow;
  FileSaver saver([&](const std::filesystem::path& path, std::string_view text) {
    if (path.filename() == "full.json") throw BrindletError::message("The disk is full");
    slow.writer()(path, text);
  });
  std::vector<std::string> heard;  // on the saver's thread, one request after another
  const auto hear = [&](std::string name) {
    return [&heard, name](const std::optional<std::string>& failure) { heard.push_back(name + ": " + failure.value_or("ok")); };
  };
  saver.save(dir / "held.json", "1", hear("held"));
  slow.started.get_future().wait();
  saver.save(dir / "full.json", "1", hear("full 1"));
  saver.save(dir / "full.json", "2", hear("full 2"));  // replaces full 1 while it waits
  saver.save(dir / "kept.json", "1", hear("kept"));
  slow.open();
  saver.flush();
  EXPECT_EQ(heard, (std::vector<std::string>{"held: ok", "full 2: The disk is full", "kept: ok"}));
  EXPECT_EQ(testing::readText(dir / "kept.json"), "1");
}

// A writer that fails every write while the disk is full, and records what it was asked to write.
struct FullDisk {
  std::atomic<bool> full = true;
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> asked;  // file name, text

  FileSaver::Writer writer() {
    return [this](const std::filesystem::path& path, std::string_view text) {
      {
        std::lock_guard guard(lock);
        asked.emplace_back(path.filename().string(), std::string(text));
      }
      if (full) throw BrindletError::message("No space left on device");
      FileSaver::atomicWriter()(path, text);
    };
  }
};

// A kept save that failed is written again once a save of any file works, or when asked at a
// quit; a later request for the file takes its place; a save that isn't kept, or whose text
// couldn't be made, is never tried again.
TEST(FileSaverTest, AKeptSaveThatFailedIsWrittenOnceTheDiskTakesWritesAgain) {
  TempDir dir;
  FullDisk disk;
  FileSaver saver(disk.writer());
  std::vector<std::string> heard;  // on the saver's thread
  const auto hear = [&](std::string name) {
    return [&heard, name](const std::optional<std::string>& failure) { heard.push_back(name + ": " + failure.value_or("ok")); };
  };
  saver.save(dir / "kept.json", "1", hear("kept"), FileSaver::IfFailed::kept);
  saver.save(dir / "dropped.json", "1", hear("dropped"));
  saver.save(dir / "unmade.json", FileSaver::MakeText([]() -> std::string { throw BrindletError::message("no"); }),
             hear("unmade"), FileSaver::IfFailed::kept);
  saver.flush();
  disk.full = false;
  saver.save(dir / "other.json", "1");
  saver.flush();
  saver.flush();  // the save asked again after other.json's
  EXPECT_EQ(heard, (std::vector<std::string>{"kept: No space left on device", "dropped: No space left on device",
                                             "unmade: no", "kept: ok"}));
  EXPECT_EQ(testing::readText(dir / "kept.json"), "1");
  EXPECT_FALSE(std::filesystem::exists(dir / "dropped.json"));

  // Failed again, then replaced by a later save that fails too: only the later one is kept, and
  // a quit's retry writes it.
  disk.full = true;
  saver.save(dir / "kept.json", "2", {}, FileSaver::IfFailed::kept);
  saver.save(dir / "dropped.json", "2");
  saver.flush();
  saver.save(dir / "kept.json", "3", {}, FileSaver::IfFailed::kept);
  saver.flush();
  disk.full = false;
  disk.asked.clear();
  saver.retryFailed();
  saver.flush();
  EXPECT_EQ(disk.asked, (std::vector<std::pair<std::string, std::string>>{{"kept.json", "3"}}));
  EXPECT_EQ(testing::readText(dir / "kept.json"), "3");
  EXPECT_FALSE(std::filesystem::exists(dir / "dropped.json"));
  saver.retryFailed();  // nothing is left to try
  saver.flush();
  EXPECT_EQ(disk.asked.size(), 1u);
}

// A save asked while the write before it is failing is the one the file ends with: the failed
// text is not kept to be written after it.
TEST(FileSaverTest, ASaveAskedDuringAFailingWriteIsNotOvertakenByTheFailedText) {
  TempDir dir;
  std::promise<void> started;
  std::promise<void> opening;
  std::vector<std::string> written;  // on the saver's thread
  bool failing = true;               // the first write only
  FileSaver saver([&](const std::filesystem::path& path, std::string_view text) {
    if (std::exchange(failing, false)) {
      started.set_value();
      opening.get_future().wait();
      throw BrindletError::message("No space left on device");
    }
    written.emplace_back(text);
    FileSaver::atomicWriter()(path, text);
  });
  saver.save(dir / "a.json", "1", {}, FileSaver::IfFailed::kept);
  started.get_future().wait();
  saver.save(dir / "a.json", "2", {}, FileSaver::IfFailed::kept);
  opening.set_value();
  saver.flush();
  saver.retryFailed();
  saver.flush();
  EXPECT_EQ(written, std::vector<std::string>{"2"});
  EXPECT_EQ(testing::readText(dir / "a.json"), "2");
}

// A job reads what the saves before it wrote, is never replaced, and a save asked after it waits
// for it; what it throws is its failure.
TEST_F(HeldFileSaver, AJobRunsInItsPlaceAmongTheSaves) {
  std::vector<std::string> seen;     // on the saver's thread
  const auto readA = [&] { seen.push_back(testing::readText(dir / "a.json")); };
  saver.run(readA);
  saver.run(readA);
  saver.save(dir / "a.json", "2");
  std::optional<std::string> failure;
  saver.run([] { throw BrindletError::message("The folder is gone"); },
            [&](const std::optional<std::string>& why) { failure = why; });
  slow.open();
  saver.flush();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(testing::readText(dir / "a.json"), "2");
  EXPECT_EQ(failure, "The folder is gone");
}

// A text the saver makes itself is made on its thread when its turn comes, and not at all when
// a later save of the file replaces it while it waits.
TEST_F(HeldFileSaver, ATextItMakesIsMadeOnItsThreadAndNeverWhenReplaced) {
  std::vector<std::string> made;  // on the saver's thread
  std::thread::id maker;
  const auto making = [&](std::string text) {
    return FileSaver::MakeText([&made, &maker, text] {
      made.push_back(text);
      maker = std::this_thread::get_id();
      return text;
    });
  };
  saver.save(dir / "b.json", making("1"));
  saver.save(dir / "b.json", making("2"));
  saver.save(dir / "c.json", FileSaver::MakeText([]() -> std::string { throw BrindletError::message("no"); }));
  slow.open();
  saver.flush();
  EXPECT_EQ(made, std::vector<std::string>{"2"});
  EXPECT_NE(maker, std::this_thread::get_id());
  EXPECT_EQ(testing::readText(dir / "b.json"), "2");
  EXPECT_FALSE(std::filesystem::exists(dir / "c.json"));
}

TEST_F(HeldFileSaver, ARemovalComesAfterTheSavesAskedBeforeIt) {
  saver.remove(dir / "a.json");      // must not overtake the write in progress
  saver.save(dir / "b.json", "1");
  saver.remove(dir / "b.json");  // replaces the waiting save of b: b is never written
  slow.open();
  saver.flush();
  EXPECT_FALSE(std::filesystem::exists(dir / "a.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "b.json"));
  EXPECT_EQ(slow.writes, (std::vector<std::pair<std::string, std::string>>{{"a.json", "1"}}));

  // Removing what isn't there is no failure; a removal that fails says why.
  std::optional<std::string> absent = "unheard";
  saver.remove(dir / "never.json", [&](const std::optional<std::string>& failure) { absent = failure; });
  std::filesystem::create_directories(dir / "full" / "x");
  std::optional<std::string> refused;
  saver.remove(dir / "full", [&](const std::optional<std::string>& failure) { refused = failure; });
  saver.flush();
  EXPECT_EQ(absent, std::nullopt);
  EXPECT_TRUE(refused && !refused->empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "full" / "x"));
}

// The engine's stores on a full disk: each file's failed save is told once, in its own words,
// and what was changed meanwhile reaches the disk at the next change of any store once there is
// room, or at a quit.
TEST(FileSaverTest, EachEngineStoreThatFailedIsToldOnceAndWrittenOnceThereIsRoom) {
  TempDir dir;
  FullDisk disk;
  asio::io_context io;
  std::mutex lock;
  std::vector<std::string> told;
  const Composition::StoreFiles files{
      .globals = dir / "globals.json", .timers = dir / "timers.json", .lastEvents = dir / "last-events.json"};
  const EngineAssembly assembly = Composition::assembleEngine(
      io.get_executor(), Registry(), Composition::systemServices(),
      {.files = files, .writer = disk.writer(), .saveFailed = [&](std::string sentence) {
         std::lock_guard guard(lock);
         told.push_back(std::move(sentence));
       }});
  const Uuid macro = Uuid::random();
  const auto changeEach = [&](int round) {
    runCoroutine(io, assembly.globals->set("g", Value(round)));
    runCoroutine(io, assembly.timers->start("Tea " + std::to_string(round), 60, "M", std::chrono::system_clock::now()));
    assembly.lastEvents->record({{"round", Value(round)}}, macro, std::chrono::system_clock::now());
    runCoroutine(io, assembly.globals->written());
    assembly.saver->flush();
  };
  changeEach(1);
  changeEach(2);
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::string>{"Couldn't save the global variables: No space left on device",
                                            "Couldn't save the last events: No space left on device",
                                            "Couldn't save the timers: No space left on device"}));

  // Room again: one store's change writes the others too.
  disk.full = false;
  runCoroutine(io, assembly.globals->set("g", Value(3)));
  runCoroutine(io, assembly.globals->written());
  assembly.saver->flush();
  assembly.saver->flush();
  EXPECT_EQ(json::parse(testing::readText(files.timers)).listPayload()->size(), 2u);
  EXPECT_EQ(*json::parse(testing::readText(files.lastEvents)).find(macro.string())->find("values"),
            Value::dict({{"round", 2}}));

  // Full again, then room with no change at all: the quit writes them.
  disk.full = true;
  changeEach(4);
  disk.full = false;
  assembly.saver->retryFailed();
  assembly.saver->flush();
  EXPECT_EQ(json::parse(testing::readText(files.globals)), Value::dict({{"g", 4}}));
  EXPECT_EQ(json::parse(testing::readText(files.timers)).listPayload()->size(), 3u);
  EXPECT_EQ(*json::parse(testing::readText(files.lastEvents)).find(macro.string())->find("values"),
            Value::dict({{"round", 4}}));
  EXPECT_EQ(told.size(), 6u) << "each told again: a save of each had worked since";
}

TEST(FileSaverTest, TheEngineHandlesTriggersWhileASaveIsStillGoingOn) {
  TempDir dir;
  SlowWriter slow;
  asio::io_context io;
  Registry catalogue;
  catalogue.add(testing::pingTrigger());
  const EngineAssembly assembly = Composition::assembleEngine(
      io.get_executor(), catalogue, Composition::systemServices(),
      {.files = Composition::StoreFiles{.globals = dir / "globals.json",
                                        .timers = dir / "timers.json",
                                        .lastEvents = dir / "last-events.json"},
       .timerClock = TimerCenter::Clock::system(),
       .writer = slow.writer()});
  Macro macro;
  macro.name = "Pinged";
  TriggerConfig trigger;
  trigger.type = "ping";
  macro.triggers = {trigger};
  runCoroutine(io, assembly.engine->setMacros({macro}));

  // The first event's last values go to the saver, whose writer holds on to them.
  runCoroutine(io, assembly.engine->handle(TriggerEvent("ping", {{"name", "first"}}, std::chrono::system_clock::now())));
  slow.started.get_future().wait();
  // The engine is not waiting for the disk: the next event is taken in and recorded at once.
  runCoroutine(io, assembly.engine->handle(TriggerEvent("ping", {{"name", "second"}}, std::chrono::system_clock::now())));
  ASSERT_TRUE(assembly.lastEvents->event(macro.id));
  EXPECT_EQ(assembly.lastEvents->event(macro.id)->values.at("name"), Value("second"));
  EXPECT_TRUE(slow.writes.empty());

  slow.open();
  assembly.saver->flush();
  const Value saved = json::parse(testing::readText(dir / "last-events.json"));
  ASSERT_TRUE(saved.find(macro.id.string()));
  EXPECT_EQ(*saved.find(macro.id.string())->find("values")->find("name"), Value("second"));
}

}  // namespace
}  // namespace brindlet
