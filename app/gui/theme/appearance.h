#pragma once
// Applying an appearance to the whole application: our style (Fusion's, themed_style.h) with
// our light or dark palette, in every open window at once. The application, `snapshot` and the
// tests all go through `apply`.
#include "gui/theme/colors.h"

namespace brindlet::Theme {

void apply(Appearance appearance);

// Whether the person asked the desktop to reduce motion: cards then open, close and fade at once.
bool reduceMotion();
void setReduceMotion(bool reduce);

}  // namespace brindlet::Theme
