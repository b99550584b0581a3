#pragma once
// The text styles views use. Their sizes follow the desktop's: the body is as large as the
// application's font (what Qt takes from the platform's settings), and every other style keeps
// its proportion to the body, as designed beside a 13-pixel body. Sizes are whole pixels so that
// pictures and screens agree.
#include <QFont>

namespace brindlet::Theme {

enum class TextStyle { body, callout, caption, smallCaption, title };

// The application's font in that style; `monospaced` takes the fixed-pitch design of it.
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// The application's font at a size no style names, given as designed beside a 13-pixel body
// (a search field's 17 pixels), and grown or shrunk with the body.
QFont fontAt(int designPixels, QFont::Weight weight = QFont::Normal);

// The small caption headings of pickers and panels: bold, slightly spaced.
QFont headingFont();

// The title of a sheet: bold, as large as the title style.
QFont sheetTitleFont();

// Pictures drawn off-screen (the snapshots and the tests) take DejaVu Sans at the designed body
// size, so that what they show depends neither on the fonts installed nor on the platform.
void pinPictureFont();

}  // namespace brindlet::Theme
