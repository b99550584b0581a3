/*
 * Draws the rounded background of a settings panel, either as a flat wash or as a filled card with
 * a one-pixel border that can take an alert tint.
 */
#include "gui/settings/settings_panel.h"

#include <QPainter>
#include <QPainterPath>

#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"

namespace brindlet {

SettingsPanel::SettingsPanel(Fill fill, double washOpacity, QWidget* parent)
    : QWidget(parent), fill_(fill), washOpacity_(washOpacity) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void SettingsPanel::setAlert(std::optional<Theme::ThemeColor> tint) {
  if (tint == alert_) return;
  alert_ = tint;
  update();
}

void SettingsPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto appearance = Theme::appearanceOf(*this);
  constexpr double radius = Theme::Metrics::cardRadius;
  QPainterPath shape;
  // Half a pixel in from each edge, so the one-pixel pen centred on the path isn't cut off: at a
  // width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  // A wash ends here without a border, so an alert tint shows on a card only.
  if (fill_ == Fill::wash) {
    painter.fillPath(shape, Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), washOpacity_));
    return;
  }
  painter.fillPath(shape, Theme::color(Theme::Semantic::controlBackground, appearance));
  const QColor border = alert_ ? Theme::faded(Theme::color(*alert_, appearance), 0.7)
                               : Theme::color(Theme::Semantic::separator, appearance);
  painter.setPen(QPen(border, 1));
  painter.drawPath(shape);
}

}  // namespace brindlet
