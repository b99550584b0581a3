#pragma once
// The text styles views use, as fonts sized in pixels so pictures and screens agree.
#include <QFont>

namespace brindlet::Theme {

enum class TextStyle { body, callout, caption, smallCaption, title };

// The application's font in that style; `monospaced` takes the fixed-pitch design of it.
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// The small caption headings of pickers and panels: bold, slightly spaced.
QFont headingFont();

// The title of a sheet: bold body text at 17 pixels.
QFont sheetTitleFont();

}  // namespace brindlet::Theme
