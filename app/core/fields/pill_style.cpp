/*
 * Looks a tint key up in a fixed table by exact, case-sensitive comparison and falls back to red.
 */
#include "core/fields/pill_style.h"

#include <array>
#include <utility>

namespace brindlet::PillText {

Theme::ThemeColor color(const QString& tintKey) {
  using Theme::ThemeColor;
  // Built once, on the first call. The size is part of the type, so a new pair needs it raised.
  static const std::array<std::pair<QString, ThemeColor>, 6> table{{
      {QStringLiteral("trigger"), ThemeColor::orange},
      {QStringLiteral("input"), ThemeColor::indigo},
      {QStringLiteral("local"), ThemeColor::purple},
      {QStringLiteral("step"), ThemeColor::blue},
      {QStringLiteral("global"), ThemeColor::teal},
      {QStringLiteral("builtin"), ThemeColor::green},
  }};
  for (const auto& [key, named] : table) {
    if (key == tintKey) return named;
  }
  return ThemeColor::red;
}

}  // namespace brindlet::PillText
