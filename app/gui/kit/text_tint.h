#pragma once
// A widget's text in a named colour that is asked again whenever the widget's palette changes
// (light and dark, the desktop's switch), so no colour is kept from when it was made.
#include <variant>

#include "gui/theme/colors.h"

class QWidget;

namespace brindlet::Kit {

using Ink = std::variant<Theme::Semantic, Theme::ThemeColor>;

// The ink in the appearance `drawnIn` is drawn in.
QColor inkColour(const Ink& ink, const QWidget& drawnIn);

// The widget's text (its WindowText) in that ink from now on; a later call replaces the ink.
void tintText(QWidget& widget, Ink ink);

}  // namespace brindlet::Kit
