#pragma once
// The commands for plugin tools: emit sends one plugin event to the running application, as a
// plugin app would; validate says what a manifest offers or what is wrong with it.
#include <optional>
#include <string>
#include <vector>

namespace brindlet::cli {

// The arguments after "emit". 0 posted, 64 bad usage, 70 not sent (no session bus).
int emit(const std::vector<std::string>& arguments);

// 0 valid, 65 invalid, 66 unreadable or no path.
int validate(const std::optional<std::string>& path);

}  // namespace brindlet::cli
