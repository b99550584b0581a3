#pragma once
// A symbol on a label or button that is drawn again in its colour whenever the widget's palette
// changes (light and dark, the desktop's switch), so no colour is kept from when it was made.
#include <string>

#include "gui/theme/colors.h"

class QWidget;

namespace brindlet {

// The colour is asked of the widget each time: a palette role, a theme colour by the widget's
// appearance. Works on a QLabel (its pixmap) and on a QAbstractButton (its icon).
void showSymbol(QWidget& widget, std::string name, int size, Theme::WidgetColour colour);

}  // namespace brindlet
