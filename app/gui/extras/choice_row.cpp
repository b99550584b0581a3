#include "gui/extras/choice_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gui/kit/focus_ring.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int choiceBadgeSize = 30;
constexpr int tickSize = 20;
// The keyboard's ring and the gap between it and the card's edge.
constexpr int focusRoom = Space::small;

}  // namespace

ChoiceRow::ChoiceRow(const std::string& icon, Theme::ThemeColor tint, const QString& title, QWidget* detail,
                     std::function<void()> select, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), tint_(tint), detail_(detail), select_(std::move(select)) {
  setText(title);
  setAccessibleName(title);
  setCheckable(true);
  setAutoExclusive(true);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Kit::margins(Space::roomy + focusRoom));
  column->setSpacing(Space::regular);
  auto* row = new QHBoxLayout();
  constexpr int titleGap = Space::roomy;
  row->setSpacing(titleGap);
  badge_ = new IconBadge(icon_, Theme::ThemeColor::gray, choiceBadgeSize, this);
  row->addWidget(badge_);
  auto* label = Kit::label(title, this);
  Kit::setTextFont(*label, Theme::TextStyle::body, QFont::Medium);
  row->addWidget(label, 1);
  tick_ = Kit::label(this);
  tick_->setFixedSize(tickSize, tickSize);
  row->addWidget(tick_);
  column->addLayout(row);
  if (detail_ != nullptr) {
    auto* indented = new QHBoxLayout();
    indented->setContentsMargins(choiceBadgeSize + titleGap, 0, 0, 0);  // under the title
    indented->addWidget(detail_);
    column->addLayout(indented);
    detail_->hide();
  }
  Kit::PaletteFollower::follow(*this, QStringLiteral("tick"), [this] { drawTick(); });
  connect(this, &QAbstractButton::toggled, this, [this](bool chosen) {
    showChosen(chosen);
    if (chosen && !quiet_ && select_) select_();
  });
}

// A compound detail (a shortcut's Record Shortcut and clear buttons) takes no focus itself, so
// each control inside it is put in turn.
void ChoiceRow::putBeforeDetail() {
  if (detail_ == nullptr) return;
  QList<QWidget*> inside;
  for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
    if (next == detail_ || detail_->isAncestorOf(next)) inside.append(next);
  }
  QWidget* previous = this;
  for (QWidget* control : inside) {
    if (control->focusPolicy() == Qt::NoFocus) continue;
    setTabOrder(previous, control);
    previous = control;
  }
}

void ChoiceRow::setChosen() {
  if (isChecked()) return;
  quiet_ = true;
  setChecked(true);
  quiet_ = false;
}

void ChoiceRow::showChosen(bool chosen) {
  // Tab reaches a page's answers at the chosen one, as with any radio buttons; the arrows go on.
  setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus);
  badge_->setSymbol(icon_, chosen ? tint_ : Theme::ThemeColor::gray);
  if (detail_ != nullptr) detail_->setVisible(chosen);
  drawTick();
  update();
}

void ChoiceRow::drawTick() {
  const auto appearance = Theme::appearanceOf(*this);
  const QColor colour = isChecked() ? Theme::color(Theme::ThemeColor::brand, appearance)
                                  : Theme::faded(Theme::color(Theme::Semantic::secondaryText, appearance), 0.5);
  tick_->setPixmap(Theme::symbol(isChecked() ? "checkmark.circle.fill" : "circle", colour, tickSize, devicePixelRatioF()));
}

void ChoiceRow::paintEvent(QPaintEvent*) {
  const auto appearance = Theme::appearanceOf(*this);
  const QColor brand = Theme::color(Theme::ThemeColor::brand, appearance);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The card stands inside room for the keyboard's ring, so the ring never covers its edge: a
  // chosen row is tinted with a brand edge, a focused one ringed apart from it.
  const QRectF card = QRectF(rect()).adjusted(focusRoom, focusRoom, -focusRoom, -focusRoom);
  QPainterPath shape;
  shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), Theme::Metrics::cardRadius, Theme::Metrics::cardRadius);
  painter.fillPath(shape, isChecked() ? Theme::faded(brand, 0.08)
                                      : Theme::color(Theme::Semantic::controlBackground, appearance));
  painter.setPen(QPen(isChecked() ? Theme::faded(brand, 0.6) : Theme::color(Theme::Semantic::separator, appearance), 1));
  painter.drawPath(shape);
  if (hasFocus()) Kit::drawFocusRing(painter, rect(), appearance, Theme::Metrics::cardRadius + focusRoom);
}

void ChoiceRow::keyPressEvent(QKeyEvent* event) {
  // Return is the guide's: it presses the default button, whatever the platform's buttons do.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->ignore();
  QAbstractButton::keyPressEvent(event);
}

}  // namespace brindlet
