#include "gui/theme/themed_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "gui/theme/colors.h"

namespace brindlet::Theme {

ThemedStyle::ThemedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  // Fusion outlines a check box a shade darker than the window: on a dark card, whose fill is
  // the box's own, that outline can't be seen, so the box gets the theme's faint line around it.
  const bool dark = option->palette.color(QPalette::Window).lightness() < 128;
  if (element != PE_IndicatorCheckBox || !dark) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->translate(0.5, 0.5);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(color(Semantic::tertiaryText, Appearance::dark));
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

}  // namespace brindlet::Theme
