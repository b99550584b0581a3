#pragma once
// The sentences of steps whose programs come with macOS only.
#include <string_view>

namespace brindlet::Builtins {

inline constexpr std::string_view appleScriptUnavailable =
    "AppleScript isn't available on this computer: it only runs on a Mac.";

}  // namespace brindlet::Builtins
