#pragma once
// agent-hook: what a coding agent runs on every hook event. "claude" reads Claude Code's payload
// from standard input (waiting at most 2 s for its end); "codex" takes Codex's payload from its
// last argument and never reads standard input. A payload that calls for it is posted on the
// session bus as the event of the built-in plugin, with the folder the hook ran in and the app
// the agent runs in. Prints nothing in any case; the program then exits with status 0.
#include <string>
#include <vector>

namespace brindlet::cli {

// Takes the arguments after "agent-hook".
void agentHook(const std::vector<std::string>& arguments);

}  // namespace brindlet::cli
