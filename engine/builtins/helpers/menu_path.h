#pragma once
// Menu paths as people write them ("File > Export…") and the matching of menu item titles
// against the titles they typed.
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::MenuPath {

// The titles between the separators ">", "→" and "›", trimmed of spaces and tabs, empty ones
// left out. Titles keep their ellipses.
std::vector<std::string> parts(std::string_view path);

// Whether two titles name the same item: letter case, surrounding spaces and one trailing
// ellipsis ("…" or "...") make no difference.
bool matches(std::string_view a, std::string_view b);

}  // namespace brindlet::MenuPath
