/*
 * Checks a log that names the files changed in one folder since it was last asked. Each
 * takeChanges empties it; nullopt means the names can't be known and the whole folder must be
 * read, an empty set that nothing changed.
 */
#include "linux/inotify_folder_change_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using FileNames = std::set<std::string>;

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(InotifyFolderChangeLog, NamesWhatChangedAndSaysWhenItCantKnow) {
  testing::TempDir dir;
  const fs::path folder = dir / "Macros";
  InotifyFolderChangeLog log(folder);

  EXPECT_EQ(log.takeChanges(), std::nullopt) << "no folder yet";
  fs::create_directories(folder);
  EXPECT_EQ(log.takeChanges(), std::nullopt) << "watched from now: read it all once";
  EXPECT_EQ(log.takeChanges(), FileNames{});

  write(folder / "a.json", "1");
  write(folder / ".b.json.tmp", "2");
  // Both the temporary name and the final one are reported.
  fs::rename(folder / ".b.json.tmp", folder / "b.json");
  EXPECT_EQ(log.takeChanges(), (FileNames{"a.json", ".b.json.tmp", "b.json"}));
  EXPECT_EQ(log.takeChanges(), FileNames{});

  write(folder / "a.json", "changed in place");
  fs::remove(folder / "b.json");
  EXPECT_EQ(log.takeChanges(), (FileNames{"a.json", "b.json"}));

  // The folder replaced by another at its path: everything is read again, then the new one is
  // watched.
  fs::rename(folder, dir / "Old");
  fs::create_directories(folder);
  EXPECT_EQ(log.takeChanges(), std::nullopt);
  write(folder / "c.json", "3");
  // A watch stays with the folder it was set on, wherever that moves, so one left on the old
  // folder would add a.json here.
  write(dir / "Old" / "a.json", "not watched any more");
  EXPECT_EQ(log.takeChanges(), FileNames{"c.json"});
}

}  // namespace
}  // namespace brindlet
