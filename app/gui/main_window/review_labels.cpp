#include "gui/main_window/review_labels.h"

#include <QHBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/theme/symbols.h"

namespace brindlet::ReviewLabels {

QColor colour(const Ink& ink, const QWidget& drawnIn) { return Kit::inkColour(ink, drawnIn); }

InkLabel::InkLabel(const std::string& text, Ink ink, QWidget* parent) : QLabel(QString::fromStdString(text), parent) {
  setTextFormat(Qt::PlainText);
  setAccessibleName(this->text());
  Kit::tintText(*this, ink);
}

QLabel* text(const std::string& text, const QFont& font, const Ink& ink, QWidget* parent) {
  auto* label = new InkLabel(text, ink, parent);
  label->setWordWrap(true);
  label->setFont(font);
  return label;
}

QWidget* symbolLine(const std::string& symbol, const std::string& words, const QFont& font, Theme::ThemeColor tint,
                    QWidget* parent, bool wraps) {
  auto* line = new QWidget(parent);
  auto* layout = Kit::row(line);
  const QFontMetrics metrics(font);
  auto* picture = Kit::label(line);
  picture->setPixmap(Theme::symbol(symbol, colour(tint, *parent), metrics.height(), parent->devicePixelRatioF()));
  picture->setAlignment(Qt::AlignTop);
  layout->addWidget(picture, 0, Qt::AlignTop);
  QLabel* shown = text(words, font, tint, line);
  shown->setWordWrap(wraps);
  layout->addWidget(shown, 1);
  return line;
}

}  // namespace brindlet::ReviewLabels
