#pragma once
// A symbol on a label, a button or a tab that is drawn again in its colour whenever the widget's
// palette changes (light and dark, the desktop's switch), so no colour is kept from when it was made.
#include <string>

#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"

class QTabWidget;
class QWidget;

namespace brindlet {

// The colour is asked of the widget each time: a palette role, a theme colour by the widget's
// appearance. Works on a QLabel (its pixmap) and on a QAbstractButton (its icon).
void showSymbol(QWidget& widget, std::string name, int size, Theme::WidgetColour colour);
// In a named colour of the theme.
void showSymbol(QWidget& widget, std::string name, int size, Kit::Ink ink);

// The same for the icon of one of a tab widget's tabs.
void showTabSymbol(QTabWidget& tabs, int index, std::string name, int size, Theme::WidgetColour colour);
void showTabSymbol(QTabWidget& tabs, int index, std::string name, int size, Kit::Ink ink);

}  // namespace brindlet
