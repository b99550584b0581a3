#pragma once
// What the theme's named colours look like: one light and one dark form of each, the brand
// colour's two fixed values, the few semantic colours views use, and the two palettes the
// Fusion style draws with.
#include <QColor>
#include <QPalette>

#include <functional>

#include "core/theme/theme_rules.h"

class QStyleOptionViewItem;
class QWidget;

namespace brindlet::Theme {

enum class Appearance { light, dark };

QColor color(ThemeColor named, Appearance appearance);

// `onTint`: text and symbols on a fill of a theme colour (the brand-filled button, a badge).
// `cardShadow` lies under a card at rest, `raisedCardShadow` under one hovered or open.
enum class Semantic {
  primaryText,
  secondaryText,
  tertiaryText,
  windowBackground,
  controlBackground,
  separator,
  onTint,
  cardShadow,
  raisedCardShadow
};
QColor color(Semantic role, Appearance appearance);

// The palette of the whole application in that appearance.
QPalette palette(Appearance appearance);

// The appearance a widget is drawn in, read from its palette, so that a colour is resolved each
// time it is drawn and follows every change of appearance without being told.
Appearance appearanceOf(const QWidget& widget);
// The appearance a list's row is drawn in: its view's, or light where it has none.
Appearance appearanceOf(const QStyleOptionViewItem& option);

// Text or a symbol of that colour on a list's row: as it is on a row at rest, and on a selected
// row the palette's highlighted-text colour at the same opacity, so it reads on the highlight.
QColor onRow(const QColor& colour, const QStyleOptionViewItem& option);

// A colour asked of a widget each time it is drawn: a palette role, or a theme colour in the
// widget's appearance.
using WidgetColour = std::function<QColor(const QWidget&)>;

// A colour at an opacity (0 to 1).
QColor faded(QColor colour, double opacity);

}  // namespace brindlet::Theme
