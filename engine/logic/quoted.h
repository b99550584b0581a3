#pragma once
// A name as messages show it, between curly quotes.
#include <string>
#include <string_view>

namespace brindlet {

inline std::string quoted(std::string_view s) { return "\u201C" + std::string(s) + "\u201D"; }

}  // namespace brindlet
