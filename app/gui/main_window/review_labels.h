#pragma once
// The review's lines of text: plain text (what a file or an agent wrote is never read as markup),
// in a text style, coloured by a theme colour or a semantic one in the appearance the parent is
// drawn in.
#include <QLabel>

#include <optional>
#include <string>

#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"

namespace brindlet::ReviewLabels {

using Ink = Kit::Ink;

QColor colour(const Ink& ink, const QWidget& drawnIn);

// A label of plain text in its ink, which follows every change of appearance.
class InkLabel : public QLabel {
 public:
  InkLabel(const std::string& text, Ink ink, QWidget* parent);
};

// A wrapping label of plain text in the font `font` makes.
QLabel* text(const std::string& text, Kit::FontOf font, const Ink& ink, QWidget* parent);

// A label with a symbol before its text (warnings, risks, the all-clear line); `wraps` false
// keeps it on one line.
QWidget* symbolLine(const std::string& symbol, const std::string& text, const Kit::FontOf& font,
                    Theme::ThemeColor tint, QWidget* parent, bool wraps = true);

}  // namespace brindlet::ReviewLabels
