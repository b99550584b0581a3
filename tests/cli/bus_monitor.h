#pragma once
// What the program posts on the test's session bus, as dbus-monitor shows it: the name and the
// object text of every Posted signal of the program's bus interface.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace brindlet::testing {

class BusMonitor {
 public:
  struct Posted {
    std::string name;
    std::string object;
    friend bool operator==(const Posted&, const Posted&) = default;
  };

  BusMonitor() {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string rule = "type='signal',interface='org.brindlet.Bus',member='Posted'";
    std::vector<char*> argv = {const_cast<char*>("dbus-monitor"), const_cast<char*>("--session"),
                               const_cast<char*>(rule.c_str()), nullptr};
    if (posix_spawnp(&pid_, "dbus-monitor", &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    // dbus-monitor tells when it has become a monitor (it loses its own name then).
    waitFor([this] { return text().find("NameLost") != std::string::npos; });
  }
  ~BusMonitor() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  BusMonitor(const BusMonitor&) = delete;
  BusMonitor& operator=(const BusMonitor&) = delete;

  bool running() const { return pid_ > 0; }

  // Every Posted signal seen so far, in order.
  std::vector<Posted> posted() const {
    std::vector<Posted> seen;
    std::istringstream lines(text());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.find("member=Posted") == std::string::npos) continue;
      std::string name;
      std::string object;
      if (std::getline(lines, name) && std::getline(lines, object)) {
        seen.push_back({quotedPart(name), quotedPart(object)});
      }
    }
    return seen;
  }

  // Waits (a few seconds at most) until `count` of the signals seen fit, and gives those. Other
  // tests share the bus, so each looks only at what its own commands can have posted.
  template <class Fits>
  std::vector<Posted> awaitPosted(std::size_t count, Fits fits) const {
    std::vector<Posted> fitting;
    waitFor([&] {
      fitting.clear();
      for (Posted& seen : posted()) {
        if (fits(seen)) fitting.push_back(std::move(seen));
      }
      return fitting.size() >= count;
    });
    return fitting;
  }

 private:
  std::filesystem::path output() const { return folder_ / "monitor.txt"; }

  std::string text() const {
    std::ifstream in(output(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // The text between the first and the last double quote of a line such as
  //    string "brindlet.plugin.event"
  static std::string quotedPart(const std::string& line) {
    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    return first == std::string::npos || last <= first ? std::string()
                                                        : line.substr(first + 1, last - first - 1);
  }

  template <class Condition>
  static void waitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  TempDir folder_;
  pid_t pid_ = -1;
};

}  // namespace brindlet::testing
