#include "gui/main_window/review_labels.h"

#include <QHBoxLayout>

#include "gui/theme/symbols.h"

namespace brindlet::ReviewLabels {

QColor colour(const Ink& ink, const QWidget& drawnIn) {
  const Theme::Appearance appearance = Theme::appearanceOf(drawnIn);
  return std::visit([&](auto named) { return Theme::color(named, appearance); }, ink);
}

QLabel* text(const std::string& text, const QFont& font, const Ink& ink, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour(ink, *parent));
  label->setPalette(palette);
  label->setAccessibleName(label->text());
  return label;
}

QWidget* symbolLine(const std::string& symbol, const std::string& words, const QFont& font, Theme::ThemeColor tint,
                    QWidget* parent, bool wraps) {
  auto* line = new QWidget(parent);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  const QFontMetrics metrics(font);
  auto* picture = new QLabel(line);
  picture->setPixmap(Theme::symbol(symbol, colour(tint, *parent), metrics.height(), parent->devicePixelRatioF()));
  picture->setAlignment(Qt::AlignTop);
  layout->addWidget(picture, 0, Qt::AlignTop);
  QLabel* shown = text(words, font, tint, line);
  shown->setWordWrap(wraps);
  layout->addWidget(shown, 1);
  return line;
}

}  // namespace brindlet::ReviewLabels
