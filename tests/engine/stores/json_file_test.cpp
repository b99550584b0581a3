#include "stores/json_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/stores/store_test_support.h"
#include "model/brindlet_error.h"
#include "stores/global_store.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::runCoroutine;
using testing::readText;
using testing::TempDir;

// Every store file is replaced through JsonFile; this makes each replacement fail after the new
// text is in its temporary file and before it takes the old file's place, as a crash would.
struct InterruptedWrites {
  InterruptedWrites() {
    JsonFile::setBeforeReplacing([](const std::filesystem::path&) {
      throw BrindletError::message("The computer stopped.");
    });
  }
  ~InterruptedWrites() { JsonFile::setBeforeReplacing({}); }
};

TEST(JsonFileTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
  TempDir dir;
  const auto file = dir / "Brindlet" / "globals.json";
  asio::io_context context;
  GlobalStore store(context.get_executor(), file);
  runCoroutine(context, store.set("kept", Value(1)));
  const std::string before = readText(file);
  {
    InterruptedWrites crash;
    runCoroutine(context, store.set("lost", Value(2)));
    EXPECT_THROW(JsonFile::replace(dir / "other.json", "{}"), BrindletError);
  }
  EXPECT_EQ(readText(file), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "other.json"));
  // Only the two files themselves are there: no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Brindlet"),
                          std::filesystem::directory_iterator()),
            1);

  // The values stayed in memory, and the next change that gets through writes them all.
  runCoroutine(context, store.set("later", Value(3)));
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
