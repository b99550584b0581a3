#pragma once
// The windows' labels. Text from a file, an agent or a plugin is shown as written, never read
// as markup: `label` shows plain text. `richLabel` is only for rich text the program composes,
// which escapes (toHtmlEscaped) whatever it puts in from outside.
#include <QLabel>

#include <optional>

#include "gui/theme/fonts.h"

namespace brindlet::Kit {

// How a label shows its words: in a text style of the theme, of that weight and design (the font
// it inherits where no style is given), in the secondary text's colour (the palette's placeholder
// text), wrapped at its width, selectable by the mouse, and placed in its box (QLabel's usual
// place, left and centred vertically, where none is given).
struct LabelStyle {
  std::optional<Theme::TextStyle> text = std::nullopt;
  QFont::Weight weight = QFont::Normal;
  bool monospaced = false;
  bool secondary = false;
  bool wraps = false;
  bool selectable = false;
  Qt::Alignment alignment = {};
};

QLabel* label(const QString& text, QWidget* parent = nullptr);
QLabel* label(QWidget* parent = nullptr);
QLabel* label(const QString& text, const LabelStyle& style, QWidget* parent = nullptr);
QLabel* richLabel(const QString& html, QWidget* parent = nullptr);
// The title a page of the main window shows at its top: its window title, in the body's size, bold.
QLabel* pageTitle(QWidget& page);

}  // namespace brindlet::Kit
