#pragma once
// The text styles views use. Their sizes follow the desktop's: the body is as large as the
// application's font (what Qt takes from the platform's settings), and every other style keeps
// its proportion to the body, as designed beside a 13-pixel body. Sizes are whole pixels so that
// pictures and screens agree.
#include <QEvent>
#include <QFont>

namespace brindlet::Theme {

enum class TextStyle { body, callout, caption, smallCaption, title };

// The body style's size in pixels: the application font's.
int bodyPixels();

// The application's font in that style; `monospaced` takes the fixed-pitch design of it.
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// The application's font at a size no style names, given as designed beside a 13-pixel body
// (a search field's 17 pixels), and grown or shrunk with the body.
QFont fontAt(int designPixels, QFont::Weight weight = QFont::Normal);

// A width designed beside a 13-pixel body (a column's, a popup's), grown or shrunk with the body,
// so that the words it holds fit as they were designed to.
int widthAt(int designPixels);

// The small caption headings of pickers and panels: bold, slightly spaced.
QFont headingFont();

// The title of a sheet: bold, as large as the title style.
QFont sheetTitleFont();

// Makes `font` the application's, from which every text style takes its family and size, and
// tells every widget twice: first QEvent::ApplicationFontChange, on which the views that set a
// style's font set it again (Kit::setTextFont), then, once the event loop is back and every
// widget's layout has taken the new sizes, `fontsChanged()`, on which they size what they size
// from the text (Kit::followFont). The one way the application's font changes: the desktop's
// font, or the pictures' own.
void setApplicationFont(const QFont& font);
QEvent::Type fontsChanged();

// Pictures drawn off-screen (the snapshots and the tests) take DejaVu Sans at the designed body
// size, so that what they show depends neither on the fonts installed nor on the platform.
void pinPictureFont();
// The same family at a desktop's size in points, for a picture of a larger or smaller text.
void pinPictureFontAt(qreal points);

}  // namespace brindlet::Theme
