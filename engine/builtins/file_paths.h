#pragma once
// Path settings made usable: what the person typed, with "~" for their home folder.
#include <string>
#include <string_view>

namespace brindlet::Builtins {

// The text with a leading "~" (alone or before "/") turned into the home folder, and a
// leading "~name" into that user's home folder when there is such a user; else unchanged.
std::string expandingTilde(std::string_view path);

// Trimmed of white space and line breaks, "~" expanded, "." parts removed, ".." parts resolved
// where they can be, doubled and trailing slashes removed. Empty text stays empty.
std::string normalizePath(std::string_view path);

}  // namespace brindlet::Builtins
