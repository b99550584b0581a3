/*
 * Strokes an unfilled rounded rectangle; the overload taking an appearance looks up the colour and
 * passes it on.
 */
#include "gui/kit/focus_ring.h"

#include <QPainter>

namespace brindlet::Kit {

namespace {
constexpr qreal ringWidth = 2;
}  // namespace

void drawFocusRing(QPainter& painter, const QRectF& bounds, const QColor& ink, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(ink, ringWidth));
  // A stroke is centred on its path: moved in by 1, it covers 0 to 2 instead of -1 to 1.
  const qreal inset = ringWidth / 2;
  painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
  painter.restore();
}

void drawFocusRing(QPainter& painter, const QRectF& bounds, Theme::Appearance appearance, qreal radius) {
  drawFocusRing(painter, bounds, Theme::color(Theme::ThemeColor::brand, appearance), radius);
}

}  // namespace brindlet::Kit
