/*
 * Bundles the current user's home folder, the lookup of the running executable and a new process
 * runner with the caller's executor and settings store.
 */
#include "core/settings/agent_tools.h"

#include "base/app_info.h"

namespace brindlet {

AgentTools AgentTools::forThisUser(asio::any_io_executor work, std::shared_ptr<UserDefaults> defaults) {
  return AgentTools{.home = AppInfo::homeDirectory(),
                    .executable = &AgentInstaller::runningExecutable,
                    .runner = std::make_shared<ProcessRunner>(),
                    .work = std::move(work),
                    .defaults = std::move(defaults)};
}

}  // namespace brindlet
