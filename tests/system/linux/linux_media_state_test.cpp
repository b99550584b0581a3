// The camera counts as in use while a process of this user holds a video device open; opening
// or closing a video device is what says to look again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "linux/linux_media_state.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// A /proc tree: each process a folder named by its pid, its descriptors links in fd/.
void openDescriptor(const fs::path& proc, const char* pid, const char* fd, const char* target) {
  fs::create_directories(proc / pid / "fd");
  fs::create_symlink(target, proc / pid / "fd" / fd);
}

TEST(LinuxMediaState, ACameraIsInUseWhileAProcessOfThisUserHoldsAVideoDevice) {
  testing::TempDir proc;
  openDescriptor(proc.path(), "100", "0", "/dev/null");
  openDescriptor(proc.path(), "100", "1", "/dev/videoconfig-not-a-camera/../null");
  openDescriptor(proc.path(), "101", "2", "/dev/v4l/video0");
  openDescriptor(proc.path(), "self", "3", "/dev/video0");  // not a process folder
  fs::create_directories(proc / "200");                     // descriptors out of reach
  EXPECT_FALSE(LinuxMediaState::holdsVideoDevice(proc.path(), ::getuid()));

  openDescriptor(proc.path(), "300", "7", "/dev/video2");
  EXPECT_TRUE(LinuxMediaState::holdsVideoDevice(proc.path(), ::getuid()));
  // Another user's process holding it is not this user's camera use.
  EXPECT_FALSE(LinuxMediaState::holdsVideoDevice(proc.path(), ::getuid() + 1));
  EXPECT_FALSE(LinuxMediaState::holdsVideoDevice(proc / "missing", ::getuid()));
}

// A sound server that answers every reading once it is there.
class StandInPulse final : public PulseSession {
 public:
  std::optional<PulseState> read() override { return PulseState{.outputs = {"Speakers"}, .defaultOutput = "Speakers"}; }
};

// Without a sound server the connection is tried again after 2, 4, 8 … seconds, up to a minute,
// not at every reading; once one answers, its session serves every reading.
TEST(LinuxMediaState, AMissingSoundServerIsAskedAgainLessAndLessOften) {
  asio::io_context io;
  RetryBackoff::Clock::time_point now{};
  int opened = 0;
  bool serverThere = false;
  LinuxMediaState media(
      "/dev",
      [&]() -> std::unique_ptr<PulseSession> {
        ++opened;
        return serverThere ? std::make_unique<StandInPulse>() : nullptr;
      },
      [&] { return now; });
  const auto readAt = [&](int second) {
    now = RetryBackoff::Clock::time_point(std::chrono::seconds(second));
    return testing::runCoroutine(io, media.outputDeviceName());
  };
  std::vector<int> tries;
  for (int second = 0; second <= 200; ++second) {
    const int before = opened;
    readAt(second);
    if (opened != before) tries.push_back(second);
  }
  EXPECT_EQ(tries, (std::vector<int>{0, 2, 6, 14, 30, 62, 122, 182}));

  serverThere = true;
  EXPECT_EQ(readAt(241), "");  // not due yet
  EXPECT_EQ(readAt(242), "Speakers");
  const int sessions = opened;
  EXPECT_EQ(readAt(243), "Speakers");
  EXPECT_EQ(opened, sessions);
}

// A folder of stand-in devices: plain files named like the kernel's.
class CameraWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"video0", "media0", "videox"}) std::ofstream(devices / name) << "";
  }
  static void use(const fs::path& device) { std::ifstream opened(device); }
  // Runs the loop until a report comes or a second has passed, then long enough for a second
  // report of the same burst to show.
  int reportsAfter() {
    const int before = reports;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    io.restart();
    while (reports == before && std::chrono::steady_clock::now() < deadline) {
      io.run_one_until(deadline);
    }
    io.restart();
    io.run_for(2 * VideoDeviceWatch::settle);
    return reports - before;
  }

  testing::TempDir devices;
  asio::io_context io;
  int reports = 0;
  LinuxMediaState media{devices.path()};
};

TEST_F(CameraWatchTest, OpeningOrClosingAVideoDeviceIsReportedOncePerBurst) {
  ASSERT_TRUE(media.watchCamera(io.get_executor(), [this] { ++reports; }));
  use(devices / "media0");
  use(devices / "videox");
  use(devices / "video0");
  use(devices / "video0");
  EXPECT_EQ(reportsAfter(), 1);

  // A device plugged in is reported, and watched from then on.
  std::ofstream(devices / "video3") << "";
  EXPECT_EQ(reportsAfter(), 1);
  use(devices / "video3");
  EXPECT_EQ(reportsAfter(), 1);

  use(devices / "media0");
  EXPECT_EQ(reportsAfter(), 0);

  // Stopped: nothing more is reported.
  EXPECT_FALSE(media.watchCamera(io.get_executor(), nullptr));
  use(devices / "video0");
  EXPECT_EQ(reportsAfter(), 0);
}

TEST(LinuxMediaState, WithoutTheDeviceFolderTheCameraIsNotWatched) {
  asio::io_context io;
  LinuxMediaState media("/nonexistent/devices");
  EXPECT_FALSE(media.watchCamera(io.get_executor(), [] {}));
}

}  // namespace
}  // namespace brindlet
