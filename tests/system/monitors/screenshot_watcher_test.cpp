// New screenshots in the Pictures folder: which items count, once each, and which folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/run/io_driver.h"
#include "monitors/screenshot_watcher.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Tests a ScreenshotWatcher at two levels: screenshotAt() is asked about one path and returns an
// event or nothing, while start() asks the fake port for folders and the test then calls the
// port's handler as if something had appeared. The files are real, with their write times set
// against the fixture's own clock, because a file's age decides whether it counts. The watcher
// remembers what it has announced until it is stopped, so the order of calls within a test
// matters. The Pictures folder is looked up through a function, which lets a test move it before
// starting.
class ScreenshotWatcherTest : public ::testing::Test {
 protected:
  // Members are set before this body runs, so dir and pictures are ready to use.
  ScreenshotWatcherTest() { fs::create_directories(pictures); }

  // Makes a file last written `age` before now.
  std::string make(const std::string& name, std::chrono::seconds age = 0s,
                   const fs::path& folder = {}) {
    const fs::path path = (folder.empty() ? pictures : folder) / name;
    // The stream closes at the end of this statement. If it were still open when the time is set
    // below, its late write would put the real time back on the file.
    std::ofstream(path) << "x";
    const auto written = std::chrono::duration_cast<std::chrono::seconds>(
        (now - age).time_since_epoch());
    // Access time first, then the time of last write. Both are in whole seconds of the test's
    // clock, so a file made with age 5s is exactly 5 s old to the watcher, whatever the real time
    // is.
    const timespec times[2] = {{written.count(), 0}, {written.count(), 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path.string();
  }

  // Empties the list as it reads it, so the next call shows just the events since this one.
  std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const TriggerEvent& e : events) all.push_back(e.payload().at("name").stringValue());
    events.clear();
    return all;
  }

  testing::TempDir dir;
  // Read again through the watcher's lambda when it asks, so a new value set before start() takes
  // effect.
  fs::path pictures = dir / "Pictures";
  Timestamp now = Timestamp(1'773'046'740s);
  testing::IoDriver driver;
  std::shared_ptr<testing::FakeFolderEvents> folders =
      std::make_shared<testing::FakeFolderEvents>();
  std::vector<TriggerEvent> events;
  ScreenshotWatcher watcher{folders, driver.io.get_executor(), [this] { return pictures; },
                            [this] { return now; },
                            [this](TriggerEvent e) { events.push_back(std::move(e)); }};
};

TEST_F(ScreenshotWatcherTest, AFreshScreenshotImageCountsOnceWhateverItIsLaterCalled) {
  const std::string path = make("Screenshot from 2026-03-09 08-58-59.png", 5s);
  const auto event = watcher.screenshotAt(path, now);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type(), "screenshot");
  EXPECT_EQ(event->payload(), (Value::Dict{{"path", path},
                                            {"name", "Screenshot from 2026-03-09 08-58-59.png"},
                                            {"folder", pictures.string()},
                                            {"kind", ""}}));
  EXPECT_FALSE(watcher.screenshotAt(path, now));
  // The new name still begins with "Screenshot" and ends in .png, so a refusal can't come from the
  // name. The watcher has to know the file itself again.
  const std::string renamed = (pictures / "Screenshot kept.png").string();
  fs::rename(path, renamed);
  EXPECT_FALSE(watcher.screenshotAt(renamed, now));
}

TEST_F(ScreenshotWatcherTest, OnlyScreenshotImagesWrittenWithinTheLastMinuteCount) {
  struct Case {
    std::string name;
    std::chrono::seconds age;
    bool counts;
  };
  // The limit is a minute, not included: 59 s counts and 60 s doesn't. The ending may be in either
  // case, as .PNG shows, but the beginning may not, as "screenshot 6.png" shows. Each case has its
  // own name, so none is refused as already announced.
  const std::vector<Case> cases{
      {"Screenshot 1.png", 59s, true},
      {"Screenshot 2.PNG", 0s, true},
      {"Screenshot 3.jpeg", -30s, true},  // written in the future
      {"Screenshot 4.png", 60s, false},
      {"Screenshot 5.png", 24h, false},  // a copy dated yesterday
      {"screenshot 6.png", 0s, false},
      {"Photo 7.png", 0s, false},
      {"Screenshot 8.txt", 0s, false},
      {"Screenshot 9", 0s, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(watcher.screenshotAt(make(c.name, c.age), now).has_value(), c.counts) << c.name;
  }
  EXPECT_FALSE(watcher.screenshotAt((pictures / "Screenshot gone.png").string(), now));
  // A good name and ending aren't enough: a folder is no screenshot.
  fs::create_directory(pictures / "Screenshot folder.png");
  EXPECT_FALSE(watcher.screenshotAt((pictures / "Screenshot folder.png").string(), now));
}

TEST(ScreenshotNames, TheDesktopsTranslationsComeBeforeTheEnglishWord) {
  const auto german = [](const char* domain, const char* message) -> std::string {
    if (std::string(domain) == "gnome-shell" && std::string(message) == "Screenshot From %s") {
      return "Bildschirmfoto vom %s";
    }
    if (std::string(domain) == "gnome-screenshot") return "%s Bildschirmfoto.png";  // no prefix
    return message;
  };
  // The text before %s becomes the prefix, so "Bildschirmfoto vom %s" gives "Bildschirmfoto vom ".
  // The translation that begins with %s leaves an empty prefix, which would fit every file name,
  // so it is left out.
  EXPECT_EQ(ScreenshotNames::prefixes(german),
            (std::vector<std::string>{"Bildschirmfoto vom ", "Screenshot from ", "Screenshot"}));
  // Handing the message back unchanged stands for a desktop without a translation.
  const auto untranslated = [](const char*, const char* message) { return std::string(message); };
  EXPECT_EQ(ScreenshotNames::prefixes(untranslated),
            (std::vector<std::string>{"Screenshot From ", "Screenshot from ", "Screenshot"}));
}

TEST_F(ScreenshotWatcherTest, AScreenshotNamedInThePersonsLanguageCounts) {
  // The last argument gives the prefixes to use; the fixture's watcher leaves it out. The event
  // handler does nothing because screenshotAt() returns its event to the caller.
  ScreenshotWatcher german{folders, driver.io.get_executor(), [this] { return pictures; },
                           [this] { return now; }, [](TriggerEvent) {},
                           {"Bildschirmfoto vom ", "Screenshot"}};
  EXPECT_TRUE(german.screenshotAt(make("Bildschirmfoto vom 2026-03-09 08-58-59.png"), now));
  EXPECT_TRUE(german.screenshotAt(make("Screenshot 1.png"), now));
  // The name has to begin with the whole prefix, "vom" and its space included.
  EXPECT_FALSE(german.screenshotAt(make("Bildschirmfoto.png"), now));
}

TEST_F(ScreenshotWatcherTest, WatchesPicturesAndItsScreenshotsFolderOnceThatAppears) {
  watcher.start();
  // Screenshots doesn't exist yet, so Pictures is the one folder asked for.
  ASSERT_EQ(folders->folders, (std::vector<WatchedFolder>{{pictures.string()}}));

  fs::create_directory(pictures / "Screenshots");
  // Reporting the new folder makes the watcher ask the port again, now for both folders. That is
  // the second call counted below.
  folders->handler((pictures / "Screenshots").string(), true);
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{pictures.string()},
                                                          {(pictures / "Screenshots").string()}}));

  const std::string inside = make("Screenshot a.png", 1s, pictures / "Screenshots");
  folders->handler(inside, false);  // written, not new
  folders->handler(inside, true);
  folders->handler(make("Screenshot b.png"), true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Screenshot a.png", "Screenshot b.png"}));

  // Already started with the same folders, so the port isn't called and the count stays at 2. The
  // first stop() is the third call, with no folders, and the second stop() adds none.
  watcher.start();
  EXPECT_EQ(folders->calls, 2);
  watcher.stop();
  EXPECT_TRUE(folders->folders.empty());
  watcher.stop();
  EXPECT_EQ(folders->calls, 3);

  // Stopping forgot what was announced.
  watcher.start();
  // The same file was announced before the stop, and is announced again because that memory is
  // gone.
  folders->handler(inside, true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Screenshot a.png"}));
}

TEST_F(ScreenshotWatcherTest, APicturesFolderMadeAfterTheStartIsWatchedWithWhatItAlreadyHolds) {
  fs::remove_all(pictures);
  pictures = dir / "made/later/Pictures";
  watcher.start();
  // None of made/later/Pictures exists, so the nearest folder that does is watched. As parts of
  // the path appear, the watch moves down to them.
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{dir.path().string()}}));

  fs::create_directories(dir / "made");
  folders->handler((dir / "made").string(), true);
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{(dir / "made").string()}}));
  // The rest of the path made at once, with a screenshot already saved in it.
  fs::create_directories(pictures / "Screenshots");
  make("Screenshot early.png", 1s, pictures / "Screenshots");
  make("Screenshot old.png", 120s, pictures / "Screenshots");
  // Just "later" is reported, though Pictures and Screenshots are there as well by now. The
  // watcher has to go down the whole path itself and look through what it finds, since no report
  // will come for files saved before the watch. The file 1 s old is announced and the one 120 s
  // old is not.
  folders->handler((dir / "made/later").string(), true);
  EXPECT_EQ(folders->folders, (std::vector<WatchedFolder>{{pictures.string()},
                                                          {(pictures / "Screenshots").string()}}));
  EXPECT_EQ(names(), std::vector<std::string>{"Screenshot early.png"});
  folders->handler(make("Screenshot next.png"), true);
  EXPECT_EQ(names(), std::vector<std::string>{"Screenshot next.png"});
}

}  // namespace
}  // namespace brindlet
