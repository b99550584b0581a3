/*
 * Fills the widget's whole rectangle with one smoothed, rounded shape in the faded text colour,
 * and calls no base-class painting, so a frame set on it stays undrawn.
 */
#include "gui/kit/washed_box.h"

#include <QPainter>
#include <QPainterPath>

#include "gui/theme/colors.h"

namespace brindlet::Kit {

WashedBox::WashedBox(double radius, QWidget* parent) : QFrame(parent), radius_(radius) {}

void WashedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(shape, Theme::faded(Theme::color(Theme::Semantic::primaryText, Theme::appearanceOf(*this)), 0.05));
}

}  // namespace brindlet::Kit
