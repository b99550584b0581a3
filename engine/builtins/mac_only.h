#pragma once
// The sentences of steps whose programs don't exist on Linux.
#include <string_view>

namespace brindlet::Builtins {

inline constexpr std::string_view appleScriptUnavailable =
    "AppleScript isn't available on this computer: Linux has no AppleScript.";

}  // namespace brindlet::Builtins
