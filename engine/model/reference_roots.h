#pragma once
// The names a {{reference}} starts from, owned here and nowhere else. The engine resolves a
// reference's first name in this order: the trigger's values, the macro's inputs, the global
// variables, the built-in values (now, this macro, this computer); any other name is an
// earlier step's outputs, then a variable the run has set. Capitals matter.
#include <array>
#include <string_view>

namespace brindlet::ReferenceRoots {

inline constexpr std::string_view trigger = "trigger";
inline constexpr std::string_view input = "input";
inline constexpr std::string_view global = "global";
inline constexpr std::string_view now = "now";
inline constexpr std::string_view macro = "macro";
inline constexpr std::string_view computer = "mac";

// The roots with fixed names, in the order of resolution.
inline constexpr std::array<std::string_view, 6> fixed = {trigger, input, global, now, macro, computer};
// The roots whose values are built in (the catalogue describes them), in the order they are listed.
inline constexpr std::array<std::string_view, 3> builtIn = {now, macro, computer};
// The names a step may not take as they are: a reference to such a step could never reach it.
inline constexpr std::array<std::string_view, 3> reservedStepNames = {trigger, input, global};

}  // namespace brindlet::ReferenceRoots
