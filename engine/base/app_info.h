#pragma once
// The names and places that the application, the command line and the engine agree on. Holds
// no state and creates nothing: locations are computed afresh on every call.
#include <filesystem>
#include <string_view>
#include <vector>

namespace brindlet::AppInfo {

inline constexpr std::string_view name = "Brindlet";
inline constexpr std::string_view bundleID = "org.brindlet.Brindlet";
inline constexpr std::string_view agentsMayReadActivityKey = "AgentsMayReadActivity";
inline constexpr std::string_view agentRunRequest = "brindlet.agent.run";
inline constexpr std::string_view agentRunResponse = "brindlet.agent.ran";

// The home folder the password database gives this user, whatever $HOME says ("/" when it
// names none).
std::filesystem::path accountHome();
// $HOME when it is an absolute path, else accountHome().
std::filesystem::path homeDirectory();
// $XDG_DATA_HOME/Brindlet, else ~/.local/share/Brindlet.
std::filesystem::path supportDirectory();
std::filesystem::path macrosDirectory();
std::filesystem::path proposalsDirectory();
std::filesystem::path pluginsDirectory();
std::filesystem::path activityFile();
std::filesystem::path globalsFile();
std::filesystem::path timersFile();
std::filesystem::path lastEventsFile();
// The folders of shared data, most important first: $XDG_DATA_HOME (else ~/.local/share), then
// each absolute entry of $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
std::vector<std::filesystem::path> dataDirectories();
// $XDG_CONFIG_HOME/Brindlet/defaults.json, else ~/.config/Brindlet/defaults.json.
std::filesystem::path userDefaultsFile();

}  // namespace brindlet::AppInfo
