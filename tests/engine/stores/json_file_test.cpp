#include "stores/json_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

#include "engine/stores/store_test_support.h"
#include "base/brindlet_error.h"
#include "stores/file_saver.h"
#include "stores/global_store.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::runCoroutine;
using testing::readText;
using testing::TempDir;

// Store files are replaced through JsonFile; while `crashing` is set this makes each replacement
// fail after the new text is in its temporary file and before it takes the old file's place, as
// a crash would.
struct InterruptedWrites {
  std::atomic<bool> crashing = false;

  void beforeReplacing(const std::filesystem::path&) const {
    if (crashing) throw BrindletError::message("The computer stopped.");
  }
  FileSaver::Writer writer() const {
    return [this](const std::filesystem::path& path, std::string_view text) {
      JsonFile::replace(path, text, [this](const std::filesystem::path& temporary) { beforeReplacing(temporary); });
    };
  }
};

TEST(JsonFileTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
  TempDir dir;
  const auto file = dir / "Brindlet" / "globals.json";
  asio::io_context context;
  InterruptedWrites crash;
  const auto saver = std::make_shared<FileSaver>(crash.writer());
  auto store = std::make_shared<GlobalStore>(context.get_executor(), SavedFile{file, saver});
  runCoroutine(context, store->set("kept", Value(1)));
  saver->flush();
  const std::string before = readText(file);
  {
    crash.crashing = true;
    runCoroutine(context, store->set("lost", Value(2)));
    saver->flush();
    EXPECT_THROW(JsonFile::replace(dir / "other.json", "{}",
                                   [&](const std::filesystem::path& temporary) { crash.beforeReplacing(temporary); }),
                 BrindletError);
    crash.crashing = false;
  }
  EXPECT_EQ(readText(file), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "other.json"));
  // Only the two files themselves are there: no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Brindlet"),
                          std::filesystem::directory_iterator()),
            1);

  // The values stayed in memory, and the next change that gets through writes them all.
  runCoroutine(context, store->set("later", Value(3)));
  saver->flush();
  EXPECT_EQ(json::parse(readText(file)),
            Value::dict({{"kept", 1}, {"lost", 2}, {"later", 3}}));
}

TEST(JsonFileTest, ReadsNothingFromMissingOrBrokenFiles) {
  TempDir dir;
  EXPECT_EQ(JsonFile::read(dir / "missing.json"), std::nullopt);
  testing::writeText(dir / "broken.json", "{\"a\":");
  EXPECT_EQ(JsonFile::read(dir / "broken.json"), std::nullopt);
  EXPECT_FALSE(JsonFile::write(dir / "nan.json", Value(std::nan("")), {}));
  EXPECT_FALSE(std::filesystem::exists(dir / "nan.json"));
}

}  // namespace
}  // namespace brindlet
