// The agents' own settings files as the hook's set-up finds them: each edit gives a file or
// refuses with a sentence, installing into what it gave changes nothing further, and Codex's
// configuration as installed reads as set up.
#include <cstdlib>
#include <string>

#include "agents/agent_setup.h"
#include "base/brindlet_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::string executable = "/usr/bin/brindlet";
  AgentSetup::claudeStatus(file, executable);
  AgentSetup::codexStatus(file, executable);
  try {
    const std::string installed = AgentSetup::claudeInstalling(file, executable);
    if (AgentSetup::claudeInstalling(installed, executable) != installed) std::abort();
    AgentSetup::claudeRemoving(installed);
  } catch (const BrindletError&) {
  }
  try {
    const std::string installed = AgentSetup::codexInstalling(file, executable);
    if (AgentSetup::codexStatus(installed, executable) != AgentSetup::Status::setUp()) std::abort();
    AgentSetup::codexRemoving(installed);
  } catch (const BrindletError&) {
  }
  return 0;
}
