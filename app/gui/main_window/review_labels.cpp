/*
 * Builds the text pieces of the review out of InkLabel, which fixes the plain format and the tint,
 * while text() adds wrapping and a font and symbolLine() puts a picture beside such a label.
 */
#include "gui/main_window/review_labels.h"

#include <QHBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/symbols.h"

namespace brindlet::ReviewLabels {

QColor colour(const Ink& ink, const QWidget& drawnIn) { return Kit::inkColour(ink, drawnIn); }

InkLabel::InkLabel(const std::string& text, Ink ink, QWidget* parent) : QLabel(QString::fromStdString(text), parent) {
  setTextFormat(Qt::PlainText);
  // The name is taken from the first text, so a caller that changes the text later has to set the
  // name again.
  setAccessibleName(this->text());
  Kit::tintText(*this, ink);
}

QLabel* text(const std::string& text, Kit::FontOf font, const Ink& ink, QWidget* parent) {
  auto* label = new InkLabel(text, ink, parent);
  label->setWordWrap(true);
  Kit::setTextFont(*label, std::move(font));
  return label;
}

QWidget* symbolLine(const std::string& symbol, const std::string& words, const Kit::FontOf& font, Theme::ThemeColor tint,
                    QWidget* parent, bool wraps) {
  auto* line = new QWidget(parent);
  auto* layout = Kit::row(line);
  auto* picture = Kit::label(line);
  // As tall as a line of its words.
  Kit::followFont(*picture, QStringLiteral("symbolSize"), [picture, symbol, font, tint, parent] {
    // Reads `parent` for the colour and the pixel ratio, so `parent` must not be null.
    picture->setPixmap(Theme::symbol(symbol, colour(tint, *parent), QFontMetrics(font()).height(), parent->devicePixelRatioF()));
  });
  picture->setAlignment(Qt::AlignTop);
  layout->addWidget(picture, 0, Qt::AlignTop);
  QLabel* shown = text(words, font, tint, line);
  // text() has turned wrapping on, so this is what keeps a line whole when `wraps` is false.
  shown->setWordWrap(wraps);
  layout->addWidget(shown, 1);
  return line;
}

}  // namespace brindlet::ReviewLabels
