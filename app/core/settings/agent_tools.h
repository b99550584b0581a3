#pragma once
// What the coding-agent views work with besides the application object: the installer of the
// agents' hooks (the person's home folder and this program), the runner of Claude Code's tool
// and of the test report, the executor those runs wait on, and the settings that hold the
// agents' switches. Made once by the window that shows the views.
#include <asio/any_io_executor.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "agents/agent_installer.h"
#include "process/process_runner.h"
#include "stores/user_defaults.h"

namespace brindlet {

struct AgentTools {
  std::filesystem::path home;
  AgentInstaller::ExecutablePath executable;
  std::shared_ptr<ProcessRunner> runner;
  // Where the runs of outside programs wait (never the main thread).
  asio::any_io_executor work;
  std::shared_ptr<UserDefaults> defaults;

  AgentInstaller installer() const { return AgentInstaller(home, executable); }
  // The person's home folder ($HOME when set, as the XDG rules read it) and this process's executable.
  static AgentTools forThisUser(asio::any_io_executor work, std::shared_ptr<UserDefaults> defaults);
};

}  // namespace brindlet
