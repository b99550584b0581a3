#include "cli/authoring/agent_run.h"

#include <string>

#include "base/app_info.h"

namespace brindlet::AuthoringCLI {

asio::awaitable<Outcome> runMacro(Macro macro, Value::Dict, double) {
  if (!macro.allowsAgents) {
    co_return Outcome{"",
                      "\u201C" + macro.name +
                          "\u201D isn't one agents can run. The person can allow it in the macro's "
                          "settings: \u201CAgents can run this macro\u201D.",
                      1};
  }
  co_return Outcome{"", std::string(AppInfo::name) + " isn't running, so nothing can be run.", 1};
}

}  // namespace brindlet::AuthoringCLI
