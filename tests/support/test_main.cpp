// Test entry point: every test process runs on a session bus that starts none of the machine's
// services, with a private home, pinned locale and time zone, so no test reads or writes the
// real user's folders or depends on the machine's settings or desktop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/tests_session_bus.h"

int main(int argc, char** argv) {
  brindlet::testing::ensureTheTestsSessionBus(argv);
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "brindlet-test-XXXXXX").string();
  const char* home = mkdtemp(pattern.data());
  if (home == nullptr) return 70;
  setenv("HOME", home, 1);
  setenv("XDG_DATA_HOME", (fs::path(home) / ".local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (fs::path(home) / ".config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (fs::path(home) / ".cache").c_str(), 1);
  setenv("TZ", "UTC", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LC_ALL");
  std::signal(SIGPIPE, SIG_IGN);

  ::testing::InitGoogleMock(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return status;
}
