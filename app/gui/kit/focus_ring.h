#pragma once
// The keyboard's place on a view that paints itself: a 2 px ring just inside `bounds`, in the
// brand colour (or `ink`, where the brand colour is the fill underneath, as on a selected row).
#include <QColor>
#include <QRectF>

#include "gui/theme/colors.h"

class QPainter;

namespace brindlet::Kit {

void drawFocusRing(QPainter& painter, const QRectF& bounds, const QColor& ink, qreal radius);
void drawFocusRing(QPainter& painter, const QRectF& bounds, Theme::Appearance appearance, qreal radius);

}  // namespace brindlet::Kit
