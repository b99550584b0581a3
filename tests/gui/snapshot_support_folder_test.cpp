// Every snapshot scene drawn over a support folder and settings that a person's use left: the
// pictures are written, and nothing in those folders is written, removed or replaced, whether
// they could be written or not.
#include <gtest/gtest.h>

#include <QEventLoop>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "engine/base/scoped_environment.h"
#include "gui/snapshot/snapshot.h"
#include "gui_application.h"
#include "support/named_macro.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Every file and folder under the folder, with a file's content.
std::map<fs::path, std::string> contents(const fs::path& folder) {
  std::map<fs::path, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    found[entry.path()] = entry.is_regular_file() ? AtomicFile::readWhole(entry.path()) : "(folder)";
  }
  return found;
}

// The folder and everything under it made read-only, or writable again.
void setWritable(const fs::path& folder, bool writable) {
  const auto mode = [&](const fs::path& path) {
    const bool isFolder = fs::is_directory(path);
    ::chmod(path.c_str(), writable ? (isFolder ? 0700 : 0600) : (isFolder ? 0500 : 0400));
  };
  for (const auto& entry : fs::recursive_directory_iterator(folder)) mode(entry.path());
  mode(folder);
}

std::optional<int> draw(const Snapshot::Scene& scene, const fs::path& picture) {
  std::vector<std::string> arguments{scene.name};
  if (scene.pathArgument == 2) arguments.emplace_back("quickNote");
  arguments.push_back(picture.string());
  std::optional<int> status;
  QEventLoop loop;
  const auto frame = Snapshot::run(arguments, Snapshot::scenes(), false, [&](int finished) {
    status = finished;
    loop.quit();
  }, std::chrono::milliseconds(50));
  if (!status) loop.exec();
  return status;
}

TEST(SnapshotsOverAPersonsFolders, DrawEveryScenesPictureAndWriteNothingThere) {
  testing::ensureGuiApplication();
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable folders" : "read-only folders");
    testing::TempDir home;
    const fs::path people = home / "people";
    testing::ScopedEnvironment data("XDG_DATA_HOME", (people / "data").c_str());
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", (people / "config").c_str());
    const fs::path support = people / "data" / "Brindlet";
    const fs::path settings = people / "config" / "Brindlet";
    // What a person's use left: settings, a macro, its order and a run, a proposal waiting, and
    // a settings save that a crash cut short long ago.
    AtomicFile::write(settings / "defaults.json", R"({"hasOnboarded": false, "showStepDetails": true})");
    const fs::path leftover = settings / ".defaults.json.a1B2c3";
    AtomicFile::write(leftover, "{");
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const Macro macro = testing::named("Mine");
    AtomicFile::write(support / "Macros" / (macro.id.string() + ".json"), macro.toJson());
    AtomicFile::write(support / "order.json", "[\"" + macro.id.string() + "\"]");
    AtomicFile::write(support / "activity.json", "[]");
    AtomicFile::write(support / "Proposals" / "waiting.brindlet", "{}");
    const auto before = contents(people);
    setWritable(people, writable);

    for (const Snapshot::Scene& scene : Snapshot::scenes()) {
      const fs::path picture = home / (scene.name + ".png");
      EXPECT_EQ(draw(scene, picture), 0) << scene.name;
      EXPECT_TRUE(fs::exists(picture)) << scene.name;
    }

    setWritable(people, true);
    EXPECT_EQ(contents(people), before);
  }
}

}  // namespace
}  // namespace brindlet
