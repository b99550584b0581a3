/*
 * Draws a gallery example as a single large button. A layout holds the badge and the wrapped
 * texts, and paintEvent() draws the card behind them, since child widgets are painted after their
 * parent. The pointer entering or leaving flips hovering_ and asks for a repaint, which is where
 * the flag chooses the colours.
 */
#include "gui/extras/template_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gui/kit/focus_ring.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/plain_label.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int cardPadding = 11;
constexpr int cardBadgeSize = 34;
constexpr int leastHeight = 60;

}  // namespace

// The card keeps no reference to the example, so whoever handles its clicked signal has to know
// which template it stands for.
TemplateCard::TemplateCard(const MacroTemplate& example, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QString::fromStdString("template." + example.id));
  setAccessibleName(QString::fromStdString(example.title));
  setAccessibleDescription(QString::fromStdString(example.detail));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
  row->setSpacing(Space::roomy);
  // A tint name that is not recognised falls back to grey.
  auto* badge = new IconBadge(example.icon, Theme::colorNamed(example.tint).value_or(Theme::ThemeColor::gray),
                              cardBadgeSize, this);
  // The badge and both labels let mouse events through, so a press anywhere on them lands on the
  // button itself.
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(badge, 0, Qt::AlignVCenter);
  auto* words = new QVBoxLayout();
  words->setSpacing(Space::hairline);
  auto* title = Kit::label(QString::fromStdString(example.title),
                           {.text = Theme::TextStyle::body, .weight = QFont::Medium, .wraps = true}, this);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  words->addWidget(title);
  auto* detail = Kit::label(QString::fromStdString(example.detail),
                            {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, this);
  detail->setAttribute(Qt::WA_TransparentForMouseEvents);
  words->addWidget(detail);
  row->addLayout(words, 1);
}

// The layout's wish, raised to leastHeight: content wanting 48 gives a card of 60, while content
// wanting 90 keeps its 90.
QSize TemplateCard::sizeHint() const {
  const QSize wanted = layout()->sizeHint();
  return {wanted.width(), std::max(wanted.height(), leastHeight)};
}

// The same floor applies to the minimum, because the Preferred vertical policy allows a card to
// shrink below its size hint, down to this.
QSize TemplateCard::minimumSizeHint() const {
  const QSize least = layout()->minimumSize();
  return {least.width(), std::max(least.height(), leastHeight)};
}

// QAbstractButton draws nothing of its own, so fill, border and focus ring all come from here,
// with the ring last to lie on top.
void TemplateCard::paintEvent(QPaintEvent*) {
  const auto appearance = Theme::appearanceOf(*this);
  const QColor brand = Theme::color(Theme::ThemeColor::brand, appearance);
  const QColor fill = hovering_ ? Theme::faded(brand, 0.12) : Theme::color(Theme::Semantic::controlBackground, appearance);
  const QColor border = hovering_ ? Theme::faded(brand, 0.6) : Theme::color(Theme::Semantic::separator, appearance);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The border is drawn inside the card's shape.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::Metrics::cardRadius,
                       Theme::Metrics::cardRadius);
  painter.fillPath(shape, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(shape);
  // The keyboard's place: a ring in the brand colour over the border while the card has the focus.
  if (hasFocus()) Kit::drawFocusRing(painter, rect(), appearance, Theme::Metrics::cardRadius);
}

void TemplateCard::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  // Changing the flag alone redraws nothing, so a repaint is requested here and in leaveEvent().
  update();
  QAbstractButton::enterEvent(event);
}

void TemplateCard::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace brindlet
