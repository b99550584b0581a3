/*
 * Paints a shadow disc, an outline disc, the face and the rays, back to front, in units of 1/72 of
 * the shorter side, so a widget that isn't square keeps the picture at its top left.
 */
#include "gui/mark/mark_view.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "gui/mark/mark.h"

namespace brindlet {

MarkView::MarkView(double diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

QSize MarkView::sizeHint() const {
  const int side = static_cast<int>(std::ceil(diameter_));
  return {side, side};
}

void MarkView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A 72-unit design, y growing downwards, sized by the shorter side.
  const double u = std::min(width(), height()) / 72.0;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(Mark::inkColour));
  painter.drawEllipse(QRectF(7 * u, 7 * u, 60 * u, 60 * u));
  // Shares the centre (32, 32) with the face, 2 + 60/2 and 6 + 52/2, leaving an even rim of 4
  // units.
  painter.drawEllipse(QRectF(2 * u, 2 * u, 60 * u, 60 * u));
  painter.setBrush(QColor(Mark::faceColour));
  painter.drawEllipse(QRectF(6 * u, 6 * u, 52 * u, 52 * u));
  // 28 × 0.1607 makes the stroke 4.5 units wide.
  QPen pen(QColor(Mark::rayColour), 28 * u * Mark::rayWidthFactor, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(Mark::rays(QPointF(32 * u, 32 * u), 28 * u, Mark::rayInner, Mark::rayOuter));
}

}  // namespace brindlet
