// The camera counts as in use while a process of this user holds a video device open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "linux/linux_media_state.h"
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
  openDescriptor(proc.path(), "self", "3", "/dev/video0");  // not a process folder
  fs::create_directories(proc / "200");                     // descriptors out of reach
  EXPECT_FALSE(LinuxMediaState::holdsVideoDevice(proc.path(), ::getuid()));

  openDescriptor(proc.path(), "300", "7", "/dev/video2");
  EXPECT_TRUE(LinuxMediaState::holdsVideoDevice(proc.path(), ::getuid()));
  // Another user's process holding it is not this user's camera use.
  EXPECT_FALSE(LinuxMediaState::holdsVideoDevice(proc.path(), ::getuid() + 1));
  EXPECT_FALSE(LinuxMediaState::holdsVideoDevice(proc / "missing", ::getuid()));
}

}  // namespace
}  // namespace brindlet
