#pragma once
// A name as messages show it, between curly quotes.
#include <string>
#include <string_view>

namespace brindlet {

inline std::string quoted(std::string_view s) { return "\u201C" + std::string(s) + "\u201D"; }
// A std::string argument would otherwise find std::quoted (through argument-dependent lookup)
// wherever <iomanip> is in sight, and its exact matches would win over the conversion above.
inline std::string quoted(const std::string& s) { return quoted(std::string_view(s)); }
inline std::string quoted(std::string& s) { return quoted(std::string_view(s)); }

}  // namespace brindlet
