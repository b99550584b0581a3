/*
 * Paints a line that takes the width it is offered, looking the colour up at each paint so that a
 * repaint follows a changed appearance.
 */
#include "gui/kit/divider.h"

#include <QPainter>

#include "gui/theme/colors.h"

namespace brindlet::Kit {

Divider::Divider(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("divider"));
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Theme::color(Theme::Semantic::separator, Theme::appearanceOf(*this)));
}

}  // namespace brindlet::Kit
