// The polling watchers: the front window, and the camera, microphone and sound output.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/run/io_driver.h"
#include "monitors/media_watcher.h"
#include "monitors/window_watcher.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// Collects what a watcher emits, for tests that mostly run its checks by hand instead of waiting
// for a timer. A test sets the fake state, runs a check or calls a change callback the watcher
// registered, and compares the payloads in order. Both watchers keep the last reading and report
// only differences from it. Switching a watch on takes a new baseline and switching it off forgets
// it, so the order of configure() and state changes decides what is reported.
struct Recorder {
  std::vector<TriggerEvent> events;
  // The callback keeps a pointer to this recorder, so the recorder must outlive the watcher and
  // stay where it is. That is why it is declared before the watcher wherever both are used.
  std::function<void(TriggerEvent)> emit() {
    return [this](TriggerEvent e) { events.push_back(std::move(e)); };
  }
  // Leaves out type and time; tests that care about the type look at `events` directly.
  std::vector<Value::Dict> payloads() const {
    std::vector<Value::Dict> all;
    for (const TriggerEvent& e : events) all.push_back(e.payload());
    return all;
  }
};

const Timestamp watchTime = Timestamp(1'700'000'000s);

class WindowWatcherTest : public ::testing::Test {
 protected:
  // Sets the window and runs one check to its end. App name and ID are the same for each call, so
  // only the pid tells two apps apart.
  void show(int pid, std::string title) {
    front->window = WindowOfApp{pid, std::move(title), "Files", "org.gnome.Nautilus"};
    driver.run(watcher.check());
  }

  testing::IoDriver driver;
  std::shared_ptr<testing::FakeFrontWindow> front = std::make_shared<testing::FakeFrontWindow>();
  std::shared_ptr<testing::FakeAccessibility> access =
      std::make_shared<testing::FakeAccessibility>();
  Recorder recorder;
  // With no display server passed, nothing announces changes, and the tests call check()
  // themselves.
  WindowWatcher watcher{driver.io.get_executor(), front, nullptr, access, [] { return watchTime; },
                        recorder.emit()};
};

TEST(WindowWatcherOnADisplay, ReadsWhenTheDisplaySaysTheWindowOrItsTitleChangedWithoutAccessibility) {
  testing::IoDriver driver;
  auto front = std::make_shared<testing::FakeFrontWindow>();
  auto display = std::make_shared<testing::FakeDisplayServer>();
  auto access = std::make_shared<testing::FakeAccessibility>();
  access->granted = false;  // the accessibility bus is off: windows are read all the same
  Recorder recorder;
  WindowWatcher watcher{driver.io.get_executor(), front, display, access, [] { return watchTime; }, recorder.emit()};
  const auto change = [&](std::string title, DisplayChange what) {
    // The window is changed before the handler is called, because the announcement holds only the
    // kind of change and the watcher reads the window in response.
    front->window = WindowOfApp{10, std::move(title), "XTerm", "debian-xterm"};
    display->handlers(what);
    driver.drain();
  };
  front->window = WindowOfApp{10, "~", "XTerm", "debian-xterm"};
  // Takes "~" as the baseline, which is why it was put in front beforehand.
  watcher.configure(true);
  driver.drain();
  EXPECT_TRUE(watcher.isWatching());
  change("vim notes.txt", DisplayChange::windowTitle);
  change("~", DisplayChange::activeWindow);
  change("top", DisplayChange::monitors);  // not a window change: not read
  watcher.configure(false);
  change("htop", DisplayChange::windowTitle);
  EXPECT_FALSE(watcher.isWatching());
  // "~" is reported although it was the baseline: a reading is compared with the one just before
  // it, here "vim notes.txt". Neither "top" nor "htop" appears.
  EXPECT_EQ(recorder.payloads(),
            (std::vector<Value::Dict>{{{"title", "vim notes.txt"}, {"appName", "XTerm"}, {"bundleID", "debian-xterm"}},
                                      {{"title", "~"}, {"appName", "XTerm"}, {"bundleID", "debian-xterm"}}}));
}

TEST_F(WindowWatcherTest, TheFirstReadingIsTheBaselineThenEveryNewWindowOrTitleCounts) {
  show(10, "Downloads");
  EXPECT_TRUE(recorder.events.empty());
  show(10, "Downloads");
  show(10, "Documents");  // same app, another title
  // The payload has no pid, so this event looks just like the one before it; that there are two
  // shows that the pid is compared.
  show(11, "Documents");  // another app, same title
  EXPECT_EQ(recorder.payloads(),
            (std::vector<Value::Dict>{
                {{"title", "Documents"}, {"appName", "Files"}, {"bundleID", "org.gnome.Nautilus"}},
                {{"title", "Documents"}, {"appName", "Files"}, {"bundleID", "org.gnome.Nautilus"}}}));
  EXPECT_EQ(recorder.events[0].type(), "window");
}

TEST_F(WindowWatcherTest, NoWindowOrNoPermissionKeepsTheBaseline) {
  show(10, "A");
  front->window.reset();
  driver.run(watcher.check());
  access->granted = false;
  show(10, "B");
  access->granted = true;
  // Equal to the baseline from the beginning. If the missing window or the unread "B" had replaced
  // it, "A" would now be reported as new.
  show(10, "A");
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(WindowWatcherTest, SwitchingOffForgetsTheBaseline) {
  watcher.configure(true);
  EXPECT_TRUE(watcher.isWatching());
  show(10, "A");
  watcher.configure(false);
  EXPECT_FALSE(watcher.isWatching());
  watcher.configure(true);
  // Becomes a fresh baseline. Had "A" been kept while switched off, this would be reported as a
  // change.
  show(10, "B");
  EXPECT_TRUE(recorder.events.empty());
}

class MediaWatcherTest : public ::testing::Test {
 protected:
  testing::IoDriver driver;
  std::shared_ptr<testing::FakeMediaState> media = std::make_shared<testing::FakeMediaState>();
  Recorder recorder;
  MediaWatcher watcher{driver.io.get_executor(), media, [] { return watchTime; }, recorder.emit()};
};

TEST_F(MediaWatcherTest, CameraBeforeMicrophoneAndABaselineWhenSwitchedOn) {
  media->camera = true;  // already in use: no "started"
  // Takes the baseline with the camera on and the microphone off, so only later differences from
  // that count.
  watcher.configure({.camera = true, .microphone = true});
  driver.drain();
  media->microphone = true;
  driver.run(watcher.check());
  media->camera = false;
  media->microphone = false;
  // Both devices stopped since the last check, so this one check gives two events, the camera's
  // first.
  driver.run(watcher.check());
  EXPECT_EQ(recorder.payloads(),
            (std::vector<Value::Dict>{{{"device", "microphone"}, {"event", "started"}},
                                      {{"device", "camera"}, {"event", "stopped"}},
                                      {{"device", "microphone"}, {"event", "stopped"}}}));
}

TEST_F(MediaWatcherTest, AWatchedCameraIsReadOnlyWhenItsDevicesAreOpenedOrClosed) {
  media->cameraWatchable = true;
  watcher.configure({.camera = true, .microphone = true});
  driver.drain();
  ASSERT_TRUE(media->cameraChanged);
  EXPECT_EQ(media->cameraReads, 1);  // the baseline
  media->camera = true;
  driver.run(watcher.check());
  // The camera is on by now, but a check leaves a watched camera alone: the count stays at 1 and
  // nothing is reported until the watch calls back.
  EXPECT_EQ(media->cameraReads, 1);
  EXPECT_TRUE(recorder.events.empty());

  media->cameraChanged();
  driver.drain();
  EXPECT_EQ(recorder.payloads(),
            (std::vector<Value::Dict>{{{"device", "camera"}, {"event", "started"}}}));

  // Switched off, the watch ends; switched on again, a new baseline is taken.
  watcher.configure({});
  EXPECT_FALSE(media->cameraChanged);
  media->camera = false;
  watcher.configure({.camera = true, .microphone = true});
  driver.drain();
  // Three reads: the first baseline, the reported change, and the baseline after switching on
  // again. The last one found the camera off and took that as the starting point, so there is no
  // "stopped".
  EXPECT_EQ(media->cameraReads, 3);
  EXPECT_EQ(recorder.events.size(), 1u);
}

// A macro that needs one device starts no watch of the other.
TEST_F(MediaWatcherTest, EachDeviceIsWatchedOnlyWhenAsked) {
  media->cameraWatchable = true;
  media->soundWatchable = true;
  watcher.configure({.microphone = true});
  driver.drain();
  EXPECT_FALSE(media->cameraChanged);
  EXPECT_EQ(media->cameraReads, 0);
  EXPECT_TRUE(media->soundChanged);
  // The microphone is covered by the sound watch and the camera isn't wanted, so nothing is left
  // to poll.
  EXPECT_FALSE(watcher.isPolling());

  watcher.configure({.camera = true});
  driver.drain();
  EXPECT_TRUE(media->cameraChanged);
  EXPECT_FALSE(media->soundChanged);
  EXPECT_EQ(media->soundReads, 1);  // the microphone's baseline before
  media->camera = true;
  // Changed together with the camera to show that it is neither read nor reported while only the
  // camera is asked for.
  media->microphone = true;
  media->cameraChanged();
  driver.drain();
  EXPECT_EQ(media->soundReads, 1);
  EXPECT_EQ(recorder.payloads(), (std::vector<Value::Dict>{{{"device", "camera"}, {"event", "started"}}}));

  // Unwatchable, only the camera is polled.
  media->cameraWatchable = false;
  // Ends the running camera watch first. The next configure() then has to try for a new one,
  // fails, and falls back to polling.
  watcher.configure({});
  watcher.configure({.camera = true});
  EXPECT_TRUE(watcher.isPolling());
  driver.run(watcher.check());
  EXPECT_EQ(media->soundReads, 1);
  watcher.configure({});
}

TEST_F(MediaWatcherTest, AnEmptyOutputNameNeitherReportsNorReplacesTheBaseline) {
  media->output = "Headphones";
  watcher.configure({.output = true});
  driver.drain();
  // An empty name is skipped and not stored, so the next event still names "Headphones" as the
  // previous output.
  media->output = "";
  driver.run(watcher.check());
  media->output = "Speakers";
  driver.run(watcher.check());
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].type(), "audioOutput");
  EXPECT_EQ(recorder.events[0].payload(),
            (Value::Dict{{"device", "Speakers"}, {"previous", "Headphones"}}));
}

TEST_F(MediaWatcherTest, SwitchingAKindOffForgetsItsBaseline) {
  media->camera = true;
  watcher.configure({.camera = true, .microphone = true, .output = true});
  driver.drain();
  // Output is still wanted, so the polling goes on, while the baselines of camera and microphone
  // are dropped.
  watcher.configure({.output = true});
  EXPECT_TRUE(watcher.isPolling());
  media->camera = false;
  // The camera went off while nobody watched it. The new baseline finds it off, so no "stopped" is
  // reported.
  watcher.configure({.camera = true, .microphone = true, .output = true});
  driver.drain();
  driver.run(watcher.check());
  watcher.configure({});
  EXPECT_FALSE(watcher.isWatching());
  EXPECT_FALSE(watcher.isPolling());
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(MediaWatcherTest, AWatchedSoundServerIsReadOnItsChangesAndPolledWhileItIsGone) {
  media->cameraWatchable = true;
  media->soundWatchable = true;
  media->output = "Speakers";
  watcher.configure({.camera = true, .microphone = true, .output = true});
  driver.drain();
  EXPECT_FALSE(watcher.isPolling());
  // One read serves both the microphone and the output.
  EXPECT_EQ(media->soundReads, 1);  // the baseline

  media->microphone = true;
  media->output = "Headphones";
  // Both values changed before this one call, and a single read reports them, the microphone
  // first.
  media->soundChanged();
  driver.drain();
  EXPECT_EQ(recorder.payloads(),
            (std::vector<Value::Dict>{{{"device", "microphone"}, {"event", "started"}},
                                      {{"device", "Headphones"}, {"previous", "Speakers"}}}));

  // Output only: switching the devices' use on later takes its baseline at once, not at the
  // next change.
  watcher.configure({.output = true});
  media->microphone = false;
  watcher.configure({.camera = true, .microphone = true, .output = true});
  driver.drain();
  // The third read comes from switching the microphone on again, not from a change. It finds the
  // microphone off and takes that as the baseline, so the event count stays at 2.
  EXPECT_EQ(media->soundReads, 3);
  EXPECT_EQ(recorder.events.size(), 2u);

  const std::function<void()> lost = media->soundLost;  // the watch ends as it is called
  // Set before the loss is announced, so that the watch can't be taken up again and the watcher
  // has to poll.
  media->soundWatchable = false;
  lost();
  EXPECT_TRUE(watcher.isPolling());
  driver.run(watcher.poll());
  // This tick found the sound server still gone, so the polling must go on or its return would go
  // unnoticed.
  EXPECT_TRUE(watcher.isPolling());

  // A server that comes back is watched again at the next tick, and the polling ends.
  media->soundWatchable = true;
  media->microphone = true;
  driver.run(watcher.poll());
  EXPECT_TRUE(media->soundChanged);
  EXPECT_FALSE(watcher.isPolling());
  // The microphone was last known to be off, and the read that comes with the new watch finds it
  // on. That difference is reported at once, without waiting for the next change.
  EXPECT_EQ(recorder.events.size(), 3u);  // the microphone read at once, as it is now
  watcher.configure({});
  EXPECT_FALSE(watcher.isPolling());
  EXPECT_FALSE(media->soundChanged);
}

}  // namespace
}  // namespace brindlet
