#pragma once
// Whether a button is drawn as its view's prominent one: filled with the brand colour of the
// appearance it is in, its words in the colour for text on a tint.
#include <QPushButton>

#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet::testing {

inline bool isBrandFilled(const QPushButton& button) {
  const Theme::Appearance appearance = Theme::appearanceOf(button);
  return button.palette().color(QPalette::Button) == Theme::color(Theme::ThemeColor::brand, appearance) &&
         button.palette().color(QPalette::ButtonText) == Theme::color(Theme::Semantic::onTint, appearance);
}

}  // namespace brindlet::testing
