#include "stores/global_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <thread>
#include <vector>

#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "base/brindlet_error.h"
#include "engine/stores/store_test_support.h"
#include "model/json.h"
#include "root/composition.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::runCoroutine;
using testing::fixtureText;
using testing::TempDir;
using testing::writeText;

struct GlobalStoreTest : ::testing::Test {
  asio::io_context context;
  TempDir dir;
  std::filesystem::path file = dir / "Brindlet" / "globals.json";
  std::vector<Value::Dict> told;
  testing::TestFiles files;
  std::vector<std::shared_ptr<GlobalStore>> stores;

  // Waits until every change of the stores opened so far has been written.
  void settle() {
    for (const std::shared_ptr<GlobalStore>& store : stores) runCoroutine(context, store->written());
    files.saver->flush();
  }
  std::string saved() {
    settle();
    return testing::readText(file);
  }
  bool exists() {
    settle();
    return std::filesystem::exists(file);
  }

  // A store on the file as every earlier change left it, or in memory only.
  GlobalStore& open(std::optional<std::filesystem::path> path) {
    settle();
    std::optional<SavedFile> saved;
    if (path) saved = files(*path);
    stores.push_back(std::make_shared<GlobalStore>(context.get_executor(), saved));
    return *stores.back();
  }

  // Starts the operation and gives the flag its end sets.
  std::shared_ptr<bool> start(asio::awaitable<void> operation) {
    auto ended = std::make_shared<bool>(false);
    asio::co_spawn(context, std::move(operation), [ended](std::exception_ptr) { *ended = true; });
    return ended;
  }
  void runUntil(const std::function<bool()>& done) {
    context.restart();
    while (!done()) context.run_one();
  }

  // The file's store with "first" set to 1 and its write under way, held by `slow`; the set's
  // end flag.
  std::shared_ptr<bool> setWhileTheWriteIsHeld(GlobalStore& store, testing::SlowWriter& slow) {
    const auto first = start(store.set("first", Value(1)));
    context.restart();
    context.poll();  // the write is handed over
    slow.started.get_future().wait();
    return first;
  }

  void listen(GlobalStore& store) {
    runCoroutine(context, store.setOnChange([this](const Value::Dict& values) { told.push_back(values); }));
  }
};

TEST_F(GlobalStoreTest, WritesPrettySortedEscapedAndNonFiniteAsNull) {
  GlobalStore& store = open(file);
  runCoroutine(context, store.set("site", Value("https://example.com/a")));
  runCoroutine(context, store.set("count", Value(3)));
  runCoroutine(context, store.set("broken", Value(std::numeric_limits<double>::quiet_NaN())));
  runCoroutine(context, store.set("list", Value::list({Value(true), Value(nullptr)})));
  EXPECT_EQ(saved(), fixtureText("globals.json"));

  // A later change is still saved: the NaN did not make every save fail.
  runCoroutine(context, store.remove("broken"));
  GlobalStore& reloaded = open(file);
  EXPECT_EQ(runCoroutine(context, reloaded.get("site")), Value("https://example.com/a"));
  EXPECT_EQ(runCoroutine(context, reloaded.get("broken")), std::nullopt);
  EXPECT_EQ(runCoroutine(context, reloaded.all()).size(), 3u);
}

TEST_F(GlobalStoreTest, AValueAsDeepAsAReaderTakesKeepsTheFileReadable) {
  Value deep = Value::list({1});
  for (int i = 1; i < json::maxDepth; ++i) deep = Value::list({deep});
  GlobalStore& store = open(file);
  runCoroutine(context, store.set("deep", deep));
  runCoroutine(context, store.set("kept", Value("yes")));

  GlobalStore& reloaded = open(file);
  EXPECT_EQ(runCoroutine(context, reloaded.get("kept")), Value("yes"));
  EXPECT_TRUE(runCoroutine(context, reloaded.get("deep")).has_value());
}

TEST_F(GlobalStoreTest, UnchangedValuesWriteNothingAndTellNobody) {
  GlobalStore& store = open(file);
  listen(store);
  runCoroutine(context, store.set("n", Value(1)));
  ASSERT_EQ(told.size(), 1u);
  settle();
  std::filesystem::remove(file);

  runCoroutine(context, store.set("n", Value(1)));
  runCoroutine(context, store.remove("missing"));
  runCoroutine(context, store.replaceAll(Value::Dict{{"n", Value(1)}}));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_FALSE(exists());

  // Another kind is a change, even when both read "1".
  runCoroutine(context, store.set("n", Value("1")));
  EXPECT_EQ(told.size(), 2u);
  EXPECT_TRUE(exists());

  // NaN never equals itself, so setting it always counts.
  runCoroutine(context, store.set("x", Value(std::numeric_limits<double>::quiet_NaN())));
  runCoroutine(context, store.set("x", Value(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(told.size(), 4u);
}

// Two values of 40 MB would make a file larger than the store reads back: after a restart
// every global would be gone.
TEST_F(GlobalStoreTest, AChangeTheFileCouldNotReadBackIsRefused) {
  GlobalStore& store = open(file);
  listen(store);
  const std::string big(40u << 20, 'x');
  runCoroutine(context, store.set("kept", Value("yes")));
  runCoroutine(context, store.set("first", Value(big)));
  const std::string before = saved();
  try {
    runCoroutine(context, store.set("second", Value(big)));
    ADD_FAILURE() << "accepted";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(),
              "The global variable \u201Csecond\u201D wasn't set: It would take 81 MB, more than the 64 MB "
              "that can be read back");
  }
  EXPECT_THROW(runCoroutine(context, store.replaceAll({{"a", Value(big)}, {"b", Value(big)}})), BrindletError);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(runCoroutine(context, store.get("second")), std::nullopt);
  EXPECT_EQ(saved(), before);
  EXPECT_EQ(runCoroutine(context, open(file).get("kept")), Value("yes"));
}

TEST_F(GlobalStoreTest, ReplaceAllWithNothingWritesAnEmptyObject) {
  GlobalStore& store = open(file);
  listen(store);
  runCoroutine(context, store.set("a", Value(1)));
  runCoroutine(context, store.replaceAll({}));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_TRUE(told.back().empty());
  EXPECT_EQ(runCoroutine(context, open(file).all()), Value::Dict{});
  EXPECT_EQ(json::parse(saved()), Value(Value::Dict{}));
}

TEST_F(GlobalStoreTest, APipeInPlaceOfTheFileReadsAsNoValuesAtOnce) {
  std::filesystem::create_directories(file.parent_path());
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_TRUE(runCoroutine(context, open(file).all()).empty());
}

TEST_F(GlobalStoreTest, WithoutAFileLivesInMemory) {
  GlobalStore& store = open(std::nullopt);
  listen(store);
  runCoroutine(context, store.set("a", Value(1)));
  runCoroutine(context, store.remove("a"));
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(runCoroutine(context, store.get("a")), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(GlobalStoreTest, UnreadableFilesLoadAsNoGlobalsAndAreKeptAsideFromTheNextSave) {
  const std::vector<std::string> texts = {"[1, 2]", "{\"a\": 1", "not json"};
  for (const std::string& text : texts) {
    writeText(file, text);
    GlobalStore& store = open(file);
    EXPECT_TRUE(runCoroutine(context, store.all()).empty()) << text;
    runCoroutine(context, store.set("b", Value(2)));
    EXPECT_EQ(json::parse(saved()), Value::dict({{"b", 2}})) << text;
  }
  std::filesystem::path aside = file;
  aside += ".unreadable";
  EXPECT_EQ(testing::readText(aside), texts[0]);
}

// Readers see each change at once; the changes made while a write is under way are written
// together right after it, so a burst costs a few writes, and the file ends as the last left it.
TEST_F(GlobalStoreTest, ABurstOfChangesTakesAFewWritesAndEndsWithTheLast) {
  int writes = 0;  // read once the saver has flushed
  files.saver = std::make_shared<FileSaver>([&writes](const std::filesystem::path& path, std::string_view text) {
    ++writes;
    FileSaver::atomicWriter()(path, text);
  });
  GlobalStore& store = open(file);
  std::vector<std::optional<Value>> seen;
  int ended = 0;
  for (int i = 0; i < 1000; ++i) {
    asio::co_spawn(context, [](GlobalStore& store, int i, std::vector<std::optional<Value>>& seen) -> asio::awaitable<void> {
      std::string name = "n";
      co_await store.set(std::move(name), Value(i));
      std::string asked = "n";
      std::optional<Value> now = co_await store.get(std::move(asked));
      seen.push_back(std::move(now));
    }(store, i, seen), [&ended](std::exception_ptr) { ++ended; });
  }
  runUntil([&] { return ended == 1000; });
  runCoroutine(context, store.set("text", Value("last")));
  EXPECT_EQ(json::parse(saved()), Value::dict({{"n", 999}, {"text", "last"}}));
  EXPECT_EQ(seen.back(), Value(999));
  EXPECT_GE(writes, 2);
  EXPECT_LE(writes, 24);
}

// A change's operation ends once it is in memory and asked to be written; written() ends once
// the writes holding every earlier change have, and the changes made during a write follow
// together in one more.
TEST_F(GlobalStoreTest, WrittenEndsOnceEveryEarlierChangeIsOnDisk) {
  testing::SlowWriter slow;
  files.saver = std::make_shared<FileSaver>(slow.writer());
  GlobalStore& store = open(file);
  const auto first = setWhileTheWriteIsHeld(store, slow);
  const auto second = start(store.set("second", Value(1)));
  const auto third = start(store.set("third", Value(1)));
  std::map<std::string, bool> foundOnDisk;  // what the file held when written() ended
  auto onDisk = std::make_shared<bool>(false);
  asio::co_spawn(context, store.written(), [this, onDisk, &foundOnDisk](std::exception_ptr) {
    const Value saved = json::parse(testing::readText(file));
    for (const char* name : {"first", "second", "third"}) foundOnDisk[name] = saved.find(name) != nullptr;
    *onDisk = true;
  });
  context.restart();
  context.poll();
  EXPECT_TRUE(*first && *second && *third);  // while the first write is still held
  EXPECT_FALSE(*onDisk);

  slow.open();
  runUntil([&] { return *onDisk; });
  EXPECT_EQ(foundOnDisk, (std::map<std::string, bool>{{"first", true}, {"second", true}, {"third", true}}));
  files.saver->flush();
  ASSERT_EQ(slow.writes.size(), 2u);
  EXPECT_EQ(json::parse(slow.writes[1].second), Value::dict({{"first", 1}, {"second", 1}, {"third", 1}}));
}

// At a quit the change waiting for the write under way goes to the saver at once, so that the
// saver's flush writes it.
TEST_F(GlobalStoreTest, WriteNowHandsOverWhatWaitsBehindTheWriteUnderWay) {
  testing::SlowWriter slow;
  files.saver = std::make_shared<FileSaver>(slow.writer());
  GlobalStore& store = open(file);
  const auto first = setWhileTheWriteIsHeld(store, slow);
  const auto second = start(store.set("second", Value(2)));
  const auto asked = start(store.writeNow());
  runUntil([&] { return *asked; });
  EXPECT_EQ(files.saver->waiting(), 1u);
  slow.open();
  files.saver->flush();
  EXPECT_EQ(json::parse(testing::readText(file)), Value::dict({{"first", 1}, {"second", 2}}));
  runUntil([&] { return *first && *second; });
}

// A write that fails (a full disk) is told once, the values stay, and the next change, or a quit
// (the saver's retry), writes them all.
TEST_F(GlobalStoreTest, AFailedWriteIsToldOnceAndWrittenAgainAtTheNextChangeOrAQuit) {
  std::atomic<bool> full = true;
  std::vector<std::string> told;  // read once the saver has flushed
  const EngineAssembly assembly = Composition::assembleEngine(
      context.get_executor(), Registry(), Composition::systemServices(),
      {.files = Composition::StoreFiles{.globals = file, .timers = dir / "timers.json", .lastEvents = dir / "last.json"},
       .writer =
           [&full](const std::filesystem::path& path, std::string_view text) {
             if (full) throw BrindletError::message("No space left on device");
             FileSaver::atomicWriter()(path, text);
           },
       .saveFailed = [&told](std::string sentence) { told.push_back(std::move(sentence)); }});
  GlobalStore& store = *assembly.globals;
  runCoroutine(context, store.set("a", Value(1)));
  runCoroutine(context, store.set("b", Value(2)));
  runCoroutine(context, store.written());
  assembly.saver->flush();
  EXPECT_EQ(told, std::vector<std::string>{"Couldn't save the global variables: No space left on device"});
  EXPECT_FALSE(std::filesystem::exists(file));

  full = false;
  runCoroutine(context, store.writeNow());
  assembly.saver->retryFailed();
  assembly.saver->flush();
  EXPECT_EQ(json::parse(testing::readText(file)), Value::dict({{"a", 1}, {"b", 2}}));

  full = true;
  runCoroutine(context, store.set("c", Value(3)));
  runCoroutine(context, store.written());
  full = false;
  runCoroutine(context, store.set("d", Value(4)));
  runCoroutine(context, store.written());
  assembly.saver->flush();
  EXPECT_EQ(told.size(), 2u);  // told again: a save had succeeded since
  EXPECT_EQ(json::parse(testing::readText(file)), Value::dict({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
}

asio::awaitable<void> setMany(GlobalStore& store, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    std::string name = "v" + std::to_string(i);
    co_await store.set(std::move(name), Value(i));
  }
}

TEST_F(GlobalStoreTest, ChangesFromManyThreadsQueueOnTheStore) {
  GlobalStore& store = open(file);
  int calls = 0;  // touched only inside the store's operations
  runCoroutine(context, store.setOnChange([&](const Value::Dict&) { ++calls; }));
  for (int t = 0; t < 4; ++t) asio::co_spawn(context, setMany(store, t * 25, 25), asio::detached);
  std::vector<std::thread> threads;
  context.restart();
  for (int t = 0; t < 4; ++t) threads.emplace_back([this] { context.run(); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(calls, 100);
  EXPECT_EQ(runCoroutine(context, store.all()).size(), 100u);
  EXPECT_EQ(json::parse(saved()).dictPayload()->size(), 100u);
}

// The store's executor over an io_context, whose hand-over of work waits, on any thread but the
// test's, until the test opens its gate: the saver's thread is held inside its post of a write's
// outcome to the store.
class HeldOffThreadExecutor {
 public:
  struct Gate {
    std::thread::id test = std::this_thread::get_id();
    std::promise<void> opening;
    std::shared_future<void> open = opening.get_future().share();
  };

  HeldOffThreadExecutor(asio::io_context& context, Gate& gate) : context_(&context), gate_(&gate) {}
  asio::execution_context& query(asio::execution::context_t) const noexcept { return *context_; }
  static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
    return asio::execution::blocking.never;
  }
  HeldOffThreadExecutor require(asio::execution::blocking_t::never_t) const noexcept { return *this; }
  template <class Function>
  void execute(Function function) const {
    asio::post(*context_, std::move(function));
    if (std::this_thread::get_id() != gate_->test) gate_->open.wait();
  }
  friend bool operator==(const HeldOffThreadExecutor& a, const HeldOffThreadExecutor& b) noexcept {
    return a.context_ == b.context_ && a.gate_ == b.gate_;
  }
  friend bool operator!=(const HeldOffThreadExecutor& a, const HeldOffThreadExecutor& b) noexcept { return !(a == b); }

 private:
  asio::io_context* context_;
  Gate* gate_;
};

// A write's outcome reaches the store from the saver's thread. Were that thread left holding the
// store once its owners let go, the store would end there and take its saver with it, which
// can't wait for its own thread: the program would stop.
TEST(GlobalStoreEnd, TheStoreNeverEndsOnItsSaversThread) {
  TempDir dir;
  asio::io_context context;
  HeldOffThreadExecutor::Gate gate;
  auto saver = std::make_shared<FileSaver>();
  auto store = std::make_shared<GlobalStore>(HeldOffThreadExecutor(context, gate), SavedFile{dir / "globals.json", saver});
  runCoroutine(context, store->set("a", Value(1)));
  runCoroutine(context, store->written());  // the outcome has reached the store; the saver's thread is held
  const std::weak_ptr<GlobalStore> ended = store;
  store.reset();
  std::thread opener([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.opening.set_value();
  });
  saver.reset();  // the last, unless the held thread keeps the store and so the saver
  opener.join();
  for (int wait = 0; wait < 500 && !ended.expired(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(ended.expired());
  EXPECT_EQ(json::parse(testing::readText(dir / "globals.json")), Value::dict({{"a", 1}}));
}

}  // namespace
}  // namespace brindlet
