#include "gui/theme/themed_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"

namespace brindlet::Theme {

namespace {

// Above this a button's colour is a tint: the window's buttons are greys.
constexpr int filledSaturation = 60;

// The least room a push button keeps between its text and its frame on each side: Fusion's own
// margin leaves the text nearly touching it.
constexpr int buttonTextRoom = Metrics::Space::roomy;

// A menu's separator line stops this far from the menu's sides, as Fusion's own.
constexpr int menuSeparatorInset = Metrics::Space::snug;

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
  // Fusion pales and greys a button's colour before it draws it, which leaves white text on a
  // filled button (one whose colour is a tint, not a grey) nearly unreadable: it is drawn in its
  // own colour instead.
  const QColor fill = option->palette.color(QPalette::Button);
  if (element == PE_PanelButtonCommand && fill.hsvSaturation() > filledSaturation &&
      option->state.testFlag(State_Enabled)) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->state.testFlag(State_Sunken) ? fill.darker(115) : fill);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  if (!isDark(*option)) return;
  if (element == PE_IndicatorCheckBox) outline(*option, *painter, 0);
  if (element == PE_IndicatorRadioButton) outline(*option, *painter, option->rect.width() / 2.0);
  if (element == PE_FrameLineEdit) outline(*option, *painter, 2);
}

void ThemedStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  // Fusion draws a menu's separator a shade off the window's colour, which can't be seen on a
  // dark menu: the theme's separator line is drawn over it.
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || item == nullptr || item->menuItemType != QStyleOptionMenuItem::Separator ||
      !item->text.isEmpty() || !isDark(*option)) {
    return;
  }
  painter->save();
  painter->setPen(color(Semantic::separator, Appearance::dark));
  const qreal y = option->rect.center().y() + 0.5;
  painter->drawLine(QPointF(option->rect.left() + menuSeparatorInset, y), QPointF(option->rect.right() - menuSeparatorInset, y));
  painter->restore();
}

void ThemedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
  const auto* toolButton = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  if (control == CC_ToolButton && toolButton != nullptr && widget != nullptr &&
      widget->property(withoutMenuArrow).toBool()) {
    QStyleOptionToolButton plain = *toolButton;
    plain.features &= ~QStyleOptionToolButton::HasMenu;
    QProxyStyle::drawComplexControl(control, &plain, painter, widget);
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  const auto* spinBox = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
  if (control == CC_SpinBox && spinBox != nullptr && spinBox->frame && isDark(*option)) outline(*option, *painter, 2);
}

QSize ThemedStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                    const QWidget* widget) const {
  QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (type == CT_PushButton && button != nullptr && !button->text.isEmpty() &&
      !button->features.testFlag(QStyleOptionButton::Flat)) {
    size.setWidth(std::max(size.width(), contents.width() + 2 * buttonTextRoom));
  }
  return size;
}

}  // namespace brindlet::Theme
