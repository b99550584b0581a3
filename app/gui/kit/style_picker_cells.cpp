/*
 * Paints three checkable buttons directly with QPainter, each reading its colours for the current
 * appearance at paint time, so none is stored. The checked state alone decides whether a swatch
 * has its ring, a cell its tinted tile and the toggle its filled tick. Swatches and cells have a
 * fixed size, while the toggle's size and drawing both come from its font and must use the same
 * measures.
 */
#include "gui/kit/style_picker_cells.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

// Only the first character changes, so "dark red" would become "Dark red"; an empty name is
// returned as it is, since it has no first character to index.
QString capitalised(std::string_view name) {
  QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// The circle's diameter: with ringGap on both sides it makes 20 + 2 * 3 = 26, the side that
// sizeHint() gives. The three values have to change together.
constexpr int swatchSide = 20;

}  // namespace

Swatch::Swatch(std::string_view name, Theme::ThemeColor colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
  setObjectName(QStringLiteral("swatch-") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  setCheckable(true);
  setToolTip(capitalised(name));
  setAccessibleName(capitalised(name));
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void Swatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor colour = Theme::color(colour_, appearance);
  const QRectF circle(ringGap, ringGap, swatchSide, swatchSide);
  // The light spot sits 3 pixels up and left of the centre, at (10, 10) in the 26-pixel button,
  // which makes the circle look slightly domed.
  QRadialGradient fill(circle.center() - QPointF(3, 3), swatchSide);
  fill.setColorAt(0, colour.lighter(120));
  fill.setColorAt(1, colour);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawEllipse(circle);
  // The rest is the ring, drawn for the current choice only.
  if (!isChecked()) return;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), 0.9), 2));
  // A 2-pixel pen straddles its path, so insetting by 1 keeps the stroke in the outermost 2
  // pixels. The circle starts at 3, which leaves 1 pixel clear between them.
  painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

SymbolCell::SymbolCell(std::string_view symbol, QWidget* parent) : QAbstractButton(parent), symbol_(symbol) {
  const QString name = QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size()));
  setObjectName(QStringLiteral("symbol-") + name);
  setAccessibleName(name);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

// The picker sends the tint to each cell on every refresh, so an unchanged one returns early and
// costs no repaint.
void SymbolCell::setMark(Theme::ThemeColor tint) {
  if (tint == mark_) return;
  mark_ = tint;
  update();
}

void SymbolCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor primary = Theme::color(Theme::Semantic::primaryText, appearance);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(rect()), 7, 7);
  // The mark's tint shows only on the checked tile; the others get a faint wash of the text
  // colour. The symbol itself keeps the text colour in both states.
  painter.fillPath(tile, isChecked() ? Theme::faded(Theme::color(mark_, appearance), 0.3) : Theme::faded(primary, 0.05));
  constexpr int glyph = 15;
  // Dividing by 2.0 keeps the half pixel: (32 - 15) / 2.0 is 8.5, where integer division would put
  // the symbol off centre.
  painter.drawPixmap(QPointF((width() - glyph) / 2.0, (height() - glyph) / 2.0),
                     Theme::symbol(symbol_, primary, glyph, devicePixelRatioF()));
}

AutomaticToggle::AutomaticToggle(QWidget* parent) : QAbstractButton(parent) {
  setText(QStringLiteral("Automatic"));
  setAccessibleName(QStringLiteral("Automatic"));
  setToolTip(QStringLiteral("Let the macro choose from what it does"));
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  Kit::setTextFont(*this, Theme::TextStyle::callout);
}

// The symbol is a square as high as the font's ascent, then come 4 pixels of gap, the text and 2
// spare pixels. With an ascent of 12 and a text 60 wide, the width is 12 + 4 + 60 + 2 = 78.
QSize AutomaticToggle::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.ascent() + 4 + metrics.horizontalAdvance(text()) + 2, metrics.height() + 4};
}

void AutomaticToggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor ink = isChecked() ? Theme::color(Theme::ThemeColor::brand, appearance)
                                 : Theme::color(Theme::Semantic::secondaryText, appearance);
  // The same ascent that sizeHint() reserves for the symbol; another measure here would clip the
  // text or leave a gap.
  const int side = QFontMetrics(font()).ascent();
  painter.drawPixmap(QPointF(0, (height() - side) / 2.0),
                     Theme::symbol(isChecked() ? "checkmark.circle.fill" : "circle", ink, side, devicePixelRatioF()));
  painter.setPen(ink);
  painter.setFont(font());
  // The text starts after the symbol and the 4-pixel gap counted in sizeHint().
  painter.drawText(rect().adjusted(side + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace brindlet
