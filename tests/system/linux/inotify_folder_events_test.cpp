// inotify has no watch for a whole tree: every folder gets its own, and folders made later are
// added and looked through once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/run/io_driver.h"
#include "linux/inotify_folder_events.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

class InotifyTest : public ::testing::Test {
 protected:
  // Reports are collected in seen as they come; a new list takes the place of the one before.
  void watch(std::vector<WatchedFolder> list) {
    events.watch(std::move(list), driver.io.get_executor(),
                 [this](std::string path, bool created) { seen.emplace_back(path, created); });
  }
  // What was reported since the last call, each (path, created) pair once.
  std::set<std::pair<std::string, bool>> reported() {
    // The callback is given the driver's executor, so pending events are worked off before seen is
    // read.
    driver.drain();
    // One write can raise several inotify events for the same file; the set folds equal reports
    // together.
    std::set<std::pair<std::string, bool>> all(seen.begin(), seen.end());
    seen.clear();
    return all;
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  testing::TempDir dir;
  testing::IoDriver driver;
  InotifyFolderEvents events;
  std::vector<std::pair<std::string, bool>> seen;
};

TEST_F(InotifyTest, ReportsMadeChangedAndRemovedItemsInSubfolders) {
  fs::create_directories(dir / "a/b");
  watch({{dir.path().string(), true}});
  std::ofstream(dir / "a/b/new.txt") << "x";
  // Only asks that the creation is among the reports, since writing the new file may also report
  // it as changed.
  EXPECT_TRUE(reported().contains({path("a/b/new.txt"), true}));
  std::ofstream(dir / "a/b/new.txt", std::ios::app) << "y";
  EXPECT_EQ(reported(), (std::set<std::pair<std::string, bool>>{{path("a/b/new.txt"), false}}));
  fs::remove(dir / "a/b/new.txt");
  EXPECT_EQ(reported(), (std::set<std::pair<std::string, bool>>{{path("a/b/new.txt"), false}}));
}

// The rename raises an event for pack alone. What lies inside was there already, so inner and
// one.txt are reported only if the new folder is looked through.
TEST_F(InotifyTest, AFolderMovedInIsWatchedAndItsItemsReportedAsMade) {
  testing::TempDir outside;
  fs::create_directories(outside / "pack/inner");
  std::ofstream(outside / "pack/inner/one.txt") << "1";
  watch({{dir.path().string(), true}});
  fs::rename(outside / "pack", dir / "pack");
  EXPECT_EQ(reported(), (std::set<std::pair<std::string, bool>>{
                            {path("pack"), true},
                            {path("pack/inner"), true},
                            {path("pack/inner/one.txt"), true}}));
  // Shows that inner got a watch of its own, not just a single look.
  std::ofstream(dir / "pack/inner/two.txt") << "2";
  EXPECT_TRUE(reported().contains({path("pack/inner/two.txt"), true}));

  // Moved out again: its old path is reported, and nothing more below it.
  fs::rename(dir / "pack", outside / "back");
  EXPECT_EQ(reported(), (std::set<std::pair<std::string, bool>>{{path("pack"), false}}));
  // inotify watches follow a folder when it moves, so those below pack have to be dropped for this
  // write to stay silent.
  std::ofstream(outside / "back/inner/three.txt") << "3";
  EXPECT_TRUE(reported().empty());
}

TEST_F(InotifyTest, AFolderWithoutItsSubfoldersAndStopping) {
  fs::create_directories(dir / "sub");
  // With false, only the folder's direct items count: sub2 is reported when it is made, the files
  // inside sub and sub2 are not.
  watch({{dir.path().string(), false}});
  std::ofstream(dir / "sub/deep.txt") << "x";
  EXPECT_TRUE(reported().empty());
  fs::create_directories(dir / "sub2");
  std::ofstream(dir / "sub2/deep.txt") << "x";
  EXPECT_EQ(reported(), (std::set<std::pair<std::string, bool>>{{path("sub2"), true}}));

  // An empty list ends the watching.
  watch({});
  std::ofstream(dir / "top.txt") << "x";
  EXPECT_TRUE(reported().empty());
}

}  // namespace
}  // namespace brindlet
