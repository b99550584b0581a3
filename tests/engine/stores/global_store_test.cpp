#include "stores/global_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <thread>
#include <vector>

#include <asio/detached.hpp>

#include "base/brindlet_error.h"
#include "engine/stores/store_test_support.h"
#include "model/json.h"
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

  // A store on the file as every earlier save left it, or in memory only. Each change is
  // written as soon as its operation has ended, unless another delay is given.
  GlobalStore& open(std::optional<std::filesystem::path> path,
                    std::chrono::milliseconds writeDelay = std::chrono::milliseconds(0)) {
    files.saver->flush();
    std::optional<SavedFile> saved;
    if (path) saved = files(*path);
    stores.push_back(std::make_shared<GlobalStore>(context.get_executor(), saved, writeDelay));
    return *stores.back();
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
  EXPECT_EQ(files.saved(file), fixtureText("globals.json"));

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
  files.saver->flush();
  std::filesystem::remove(file);

  runCoroutine(context, store.set("n", Value(1)));
  runCoroutine(context, store.remove("missing"));
  runCoroutine(context, store.replaceAll(Value::Dict{{"n", Value(1)}}));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_FALSE(files.exists(file));

  // Another kind is a change, even when both read "1".
  runCoroutine(context, store.set("n", Value("1")));
  EXPECT_EQ(told.size(), 2u);
  EXPECT_TRUE(files.exists(file));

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
  files.saver->flush();
  const std::string before = files.saved(file);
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
  files.saver->flush();
  EXPECT_EQ(files.saved(file), before);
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
  EXPECT_EQ(json::parse(files.saved(file)), Value(Value::Dict{}));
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
    EXPECT_EQ(json::parse(files.saved(file)), Value::dict({{"b", 2}})) << text;
  }
  std::filesystem::path aside = file;
  aside += ".unreadable";
  EXPECT_EQ(testing::readText(aside), texts[0]);
}

// Readers see each change at once, while the file is written once for a burst of changes, with
// the last of them.
TEST_F(GlobalStoreTest, ABurstOfChangesIsWrittenOnceAfterTheFirst) {
  int writes = 0;
  files.saver = std::make_shared<FileSaver>([&writes](const std::filesystem::path& path, std::string_view text) {
    ++writes;
    FileSaver::atomicWriter()(path, text);
  });
  GlobalStore& store = open(file, std::chrono::milliseconds(300));
  std::vector<std::optional<Value>> seen;
  runCoroutine(context, [](GlobalStore& store, std::vector<std::optional<Value>>& seen) -> asio::awaitable<void> {
    for (int i = 0; i < 50; ++i) {
      std::string name = "n";
      co_await store.set(std::move(name), Value(i));
      std::string asked = "n";
      std::optional<Value> now = co_await store.get(std::move(asked));
      seen.push_back(std::move(now));
    }
    std::string gone = "gone";
    co_await store.remove(std::move(gone));
    std::string last = "text";
    co_await store.set(std::move(last), Value("last"));
  }(store, seen));
  ASSERT_EQ(seen.size(), 50u);
  EXPECT_EQ(seen.back(), Value(49));
  EXPECT_EQ(json::parse(files.saved(file)), Value::dict({{"n", 49}, {"text", "last"}}));
  EXPECT_EQ(writes, 1);
}

// A change waiting for its write is written when asked (as at a quit), or when the store goes.
TEST_F(GlobalStoreTest, AWaitingChangeIsWrittenWhenAskedOrWhenTheStoreGoes) {
  const auto setWithoutWaiting = [this](GlobalStore& store, std::string name) {
    bool done = false;
    asio::co_spawn(context, store.set(std::move(name), Value(1)), [&done](std::exception_ptr) { done = true; });
    context.restart();
    while (!done) context.run_one();
  };
  GlobalStore& store = open(file, std::chrono::hours(1));
  setWithoutWaiting(store, "asked");
  EXPECT_FALSE(files.exists(file));
  bool written = false;
  asio::co_spawn(context, store.writeNow(), [&written](std::exception_ptr) { written = true; });
  while (!written) context.run_one();
  EXPECT_EQ(json::parse(files.saved(file)), Value::dict({{"asked", 1}}));

  setWithoutWaiting(store, "atTheEnd");
  stores.clear();
  EXPECT_EQ(json::parse(files.saved(file)), Value::dict({{"asked", 1}, {"atTheEnd", 1}}));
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
  EXPECT_EQ(json::parse(files.saved(file)).dictPayload()->size(), 100u);
}

}  // namespace
}  // namespace brindlet
