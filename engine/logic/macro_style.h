#pragma once
// The icon and category a macro shows when the person chose none: those of its first trigger
// with an icon, else of its first step that does real work rather than flow control or
// variable handling.
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet::MacroStyle {

inline constexpr std::string_view fallbackIcon = "bolt.fill";

// A symbol name, never empty.
std::string automaticIcon(const Macro& macro, const Registry& registry);
// The category of the macro's first real step; triggers play no part.
std::optional<std::string> automaticCategory(const Macro& macro, const Registry& registry);

}  // namespace brindlet::MacroStyle
