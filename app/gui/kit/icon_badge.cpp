/*
 * Paints a rounded tile with a vertical gradient and a half-size symbol in its middle. The widget
 * stores a theme tint, not a colour, and resolves it at each paint, so a switch of appearance
 * leaves nothing outdated in it. The static `paint` does the drawing for the widget and for other
 * callers alike.
 */
#include "gui/kit/icon_badge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

IconBadge::IconBadge(std::string symbol, Theme::ThemeColor tint, int size, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint) {
  setObjectName(QStringLiteral("badge"));
  setFixedSize(size, size);
  setAttribute(Qt::WA_TranslucentBackground);
}

void IconBadge::setSymbol(const std::string& symbol, Theme::ThemeColor tint) {
  if (symbol == symbol_ && tint == tint_) return;
  symbol_ = symbol;
  tint_ = tint;
  update();
}

void IconBadge::paint(QPainter& painter, QPointF topLeft, int size, const std::string& symbol, const QColor& tint) {
  // Paired with the restore at the end, so a caller's painter gets its render hints back.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(topLeft, QSizeF(size, size));
  QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
  // The top is 15 % brighter than the tint, which the bottom shows unchanged.
  fill.setColorAt(0, tint.lighter(115));
  fill.setColorAt(1, tint);
  QPainterPath shape;
  const double radius = Theme::Metrics::badgeCornerShare * size;
  shape.addRoundedRect(tile, radius, radius);
  painter.fillPath(shape, fill);
  const int side = size / 2;
  // A badge is painted on a widget, a list's row or a picture; the symbol takes the appearance of
  // the widget it is on, light elsewhere.
  const auto* widget = dynamic_cast<const QWidget*>(painter.device());
  const QColor onTint = Theme::color(Theme::Semantic::onTint, widget != nullptr ? Theme::appearanceOf(*widget) : Theme::Appearance::light);
  const QPixmap glyph = Theme::symbol(symbol, onTint, side, painter.device()->devicePixelRatioF());
  // For size 28 the symbol's side is 14, and it starts at 14 - 7 = 7 from the tile's left and top.
  painter.drawPixmap(QPointF(tile.center().x() - side / 2.0, tile.center().y() - side / 2.0), glyph);
  painter.restore();
}

void IconBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QPointF(0, 0), width(), symbol_, Theme::color(tint_, Theme::appearanceOf(*this)));
}

}  // namespace brindlet
