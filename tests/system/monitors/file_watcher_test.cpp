// The file watcher's rules: which watched path a change belongs to, its word and depth, and
// which changes are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/base/scoped_environment.h"
#include "engine/run/io_driver.h"
#include "linux/inotify_folder_events.h"
#include "monitors/file_watcher.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using Change = FileWatcher::Change;

// Drives a FileWatcher by hand: a test gives it paths through watch(), reports items to handle()
// as the folder port would, and compares the changes it sends back. The fake port records which
// folders were asked for, so that can be checked apart from the changes. Files are really made in
// a temporary folder, because the word for a change depends on what is on disk at that moment. The
// clock is a member that moves when a test adds to it, and one test uses real inotify in place of
// the fake port.
class FileWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "Downloads/a/b");
    touch("Downloads/a/b/deep.txt");
    touch("Downloads/top.txt");
  }

  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  testing::TempDir dir;
  // Built after dir, whose path it needs. With HOME set here, "~/Downloads" and path("Downloads")
  // name the same folder.
  testing::ScopedEnvironment home{"HOME", dir.path().c_str()};
  testing::IoDriver driver;
  std::shared_ptr<testing::FakeFolderEvents> folders =
      std::make_shared<testing::FakeFolderEvents>();
  Timestamp now = Timestamp(1'700'000'000s);
  std::vector<Change> changes;
  // Comes last so that the port, the driver, the clock and the list it uses are built before it
  // and outlive it.
  FileWatcher watcher{folders, driver.io.get_executor(), [this] { return now; },
                      [this](Change change) { changes.push_back(std::move(change)); }};
};

TEST_F(FileWatcherTest, SpellingsOfOneFolderAreOneRoot) {
  watcher.watch({"~/Downloads", "~/Downloads/", " "});
  // The blank entry asks for nothing and the trailing slash makes no difference, which leaves one
  // folder. The flag is true for a folder watched for itself, and false for one watched for the
  // sake of a file in it.
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{path("Downloads"), true}}));
  watcher.handle(path("Downloads/top.txt"), false);
  EXPECT_EQ(changes, (std::vector<Change>{{path("Downloads"), path("Downloads/top.txt"),
                                           "changed", 0}}));
}

TEST_F(FileWatcherTest, DepthBelowTheWatchedFolderAndWatchedFilesInside) {
  watcher.watch({path("Downloads"), path("Downloads/top.txt")});
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{path("Downloads"), true}}));
  watcher.handle(path("Downloads/a/b/deep.txt"), false);
  watcher.handle(path("Downloads/top.txt"), false);
  // Depth counts the folders in between: a and b make 2 for deep.txt, and top.txt has 0. top.txt
  // belongs to two roots, so its one report gives two changes, the folder's first, though a single
  // folder watch serves both.
  EXPECT_EQ(changes,
            (std::vector<Change>{
                {path("Downloads"), path("Downloads/a/b/deep.txt"), "changed", 2},
                {path("Downloads"), path("Downloads/top.txt"), "changed", 0},
                {path("Downloads/top.txt"), path("Downloads/top.txt"), "changed", 0}}));
}

TEST_F(FileWatcherTest, TheWordComesFromWhetherTheItemExistsNow) {
  watcher.watch({path("Downloads")});
  // The flag reports an arrival but doesn't settle the word alone: gone.txt isn't on disk, so it
  // is "removed" in spite of true, while a exists and comes with false, so it is "changed".
  watcher.handle(path("Downloads/top.txt"), true);
  watcher.handle(path("Downloads/gone.txt"), true);  // made and moved out again
  watcher.handle(path("Downloads/a"), false);
  std::vector<std::string> words;
  for (const Change& change : changes) words.push_back(change.event);
  EXPECT_EQ(words, (std::vector<std::string>{"added", "removed", "changed"}));
}

TEST_F(FileWatcherTest, RepeatsWithinASecondAndHiddenItemsAreDropped) {
  watcher.watch({path("Downloads")});
  const std::string top = path("Downloads/top.txt");
  watcher.handle(top, true);    // added
  watcher.handle(top, false);   // written as it is made: part of its arrival
  now += 500ms;
  watcher.handle(top, false);   // still part of it
  now += 600ms;
  // The second is counted from the last change passed on, not from a dropped one: the drop at 0.5
  // s was only 0.6 s ago, yet this one counts. The next report comes 0.5 s after it and is
  // dropped.
  watcher.handle(top, false);   // 1.1 s after it was added
  now += 500ms;
  watcher.handle(top, false);   // a repeat of that change
  touch("Downloads/.DS_Store");
  watcher.handle(path("Downloads/.DS_Store"), true);
  std::vector<std::string> words;
  for (const Change& change : changes) words.push_back(change.event);
  EXPECT_EQ(words, (std::vector<std::string>{"added", "changed"}));
}

TEST_F(FileWatcherTest, AFileThatComesBackUnderANameJustUsedIsANewFile) {
  watcher.watch({path("Downloads")});
  const std::string r = path("Downloads/r.txt");
  const auto arrives = [&] {
    touch("Downloads/r.txt");
    watcher.handle(r, true);
    watcher.handle(r, false);
  };
  const auto movedAway = [&](const std::string& to) {
    // Moved before the report, since the watcher looks at the disk when handle() runs.
    std::filesystem::rename(r, dir / to);
    watcher.handle(r, false);
  };
  arrives();
  now += 200ms;
  movedAway("first.txt");
  now += 300ms;
  arrives();
  now += 100ms;
  movedAway("second.txt");
  // Another file put in its place without the old one's going being seen.
  arrives();
  now += 100ms;
  touch("other.txt");
  // The rename replaces r.txt in one step, so the name is never missing. The report comes 0.1 s
  // after the last "added" and still counts, because a different file now has the name.
  std::filesystem::rename(dir / "other.txt", r);
  watcher.handle(r, true);
  std::vector<std::string> words;
  for (const Change& change : changes) words.push_back(change.event);
  // These fall at 0, 0.2, 0.5, 0.6, 0.6 and 0.7 s, so the rule about repeats within a second must
  // not swallow a removal or a new file's arrival.
  EXPECT_EQ(words, (std::vector<std::string>{"added", "removed", "added", "removed", "added", "added"}));
}

// A sorting macro's folder on a real inotify watch, all in one moment of the clock: a file
// written once is one change, and one that comes back under its name is another.
TEST_F(FileWatcherTest, OnInotifyAFileThatComesBackUnderItsNameIsSeenAgain) {
  std::filesystem::create_directories(dir / "Inbox");
  std::filesystem::create_directories(dir / "Sorted");
  // Shares the fixture's clock, which stands still in this test, so no change below can be let
  // through because a second has passed.
  FileWatcher inbox{std::make_shared<InotifyFolderEvents>(), driver.io.get_executor(), [this] { return now; },
                    [this](Change change) { changes.push_back(std::move(change)); }};
  inbox.watch({path("Inbox")});
  // Lets the waiting inotify events through, then empties the list so that the next call returns
  // just what is new.
  const auto words = [&] {
    driver.drain();
    std::vector<std::string> all;
    for (const Change& change : changes) all.push_back(change.event);
    changes.clear();
    return all;
  };
  // The stream is a temporary that closes at the end of the statement, so the file is made,
  // written and closed before the events are read.
  std::ofstream(dir / "Inbox/r.txt") << "1";
  EXPECT_EQ(words(), (std::vector<std::string>{"added"}));
  std::filesystem::rename(dir / "Inbox/r.txt", dir / "Sorted/r.txt");
  EXPECT_EQ(words(), (std::vector<std::string>{"removed"}));
  std::ofstream(dir / "Inbox/r.txt") << "2";
  EXPECT_EQ(words(), (std::vector<std::string>{"added"}));
}

TEST_F(FileWatcherTest, AMissingFileIsWatchedThroughItsFolderAndTheFolderItselfIsNoChange) {
  watcher.watch({path("Downloads/later.pdf")});
  // later.pdf doesn't exist yet, so its folder is watched instead. Reports about top.txt and the
  // folder itself can then arrive too, and both have to be dropped.
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{path("Downloads"), false}}));
  touch("Downloads/later.pdf");
  watcher.handle(path("Downloads/later.pdf"), true);
  watcher.handle(path("Downloads/top.txt"), true);
  watcher.handle(path("Downloads"), false);
  EXPECT_EQ(changes, (std::vector<Change>{{path("Downloads/later.pdf"),
                                           path("Downloads/later.pdf"), "added", 0}}));
}

TEST_F(FileWatcherTest, TheSameSetKeepsTheWatchAndAnEmptySetStopsIt) {
  watcher.watch({path("Downloads")});
  watcher.watch({path("Downloads") + "/"});
  // The added slash gives the same set, so the port isn't called again. The empty set does make a
  // second call, with no folders in it.
  EXPECT_EQ(folders->calls, 1);
  watcher.watch({});
  EXPECT_EQ(folders->calls, 2);
  EXPECT_TRUE(folders->folders.empty());
}

}  // namespace
}  // namespace brindlet
