#include "gui/theme/themed_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "gui/theme/colors.h"

namespace brindlet::Theme {

namespace {

bool isDark(const QStyleOption& option) { return option.palette.color(QPalette::Window).lightness() < 128; }

// The theme's faint line around a box whose own outline Fusion draws a shade darker than the
// window: on a dark card, whose fill is the box's own, that outline can't be seen.
void outline(const QStyleOption& option, QPainter& painter, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(0.5, 0.5);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(color(Semantic::tertiaryText, Appearance::dark));
  painter.drawRoundedRect(option.rect.adjusted(0, 0, -1, -1), radius, radius);
  painter.restore();
}

}  // namespace

ThemedStyle::ThemedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  if (!isDark(*option)) return;
  if (element == PE_IndicatorCheckBox) outline(*option, *painter, 0);
  if (element == PE_FrameLineEdit) outline(*option, *painter, 2);
}

void ThemedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  const auto* spinBox = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
  if (control == CC_SpinBox && spinBox != nullptr && spinBox->frame && isDark(*option)) outline(*option, *painter, 2);
}

}  // namespace brindlet::Theme
