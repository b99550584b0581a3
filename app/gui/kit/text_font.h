#pragma once
// A widget's font in one of the theme's text styles, set again whenever the application's font
// changes (the desktop's, followed while the application runs: Theme::setApplicationFont), so
// that every style keeps its proportion to the desktop's text in an open window too.
#include <QFont>
#include <QString>

#include <functional>

#include "gui/theme/fonts.h"

class QWidget;

namespace brindlet::Kit {

// How a view makes one of its fonts from the theme's, asked again after each change.
using FontOf = std::function<QFont()>;

// The widget's font from now on: `font()` now and after each change of the application's font.
// A later call replaces the earlier one.
void setTextFont(QWidget& widget, FontOf font);
// In a text style of the theme (Theme::font).
void setTextFont(QWidget& widget, Theme::TextStyle style, QFont::Weight weight = QFont::Normal,
                 bool monospaced = false);

// Runs `apply` now and after each change of the application's font, once every widget has its
// font, for what a view sizes from the text beside its fonts (a width, a symbol as tall as a
// line, a field's base font). A later call with the same `role` on the widget replaces the
// earlier one.
void followFont(QWidget& widget, const QString& role, std::function<void()> apply);

}  // namespace brindlet::Kit
