#include "gui/extras/choice_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int choiceBadgeSize = 30;
constexpr int tickSize = 20;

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
  column->setContentsMargins(Kit::margins(Space::roomy));
  column->setSpacing(Space::regular);
  auto* row = new QHBoxLayout();
  constexpr int titleGap = Space::roomy;
  row->setSpacing(titleGap);
  badge_ = new IconBadge(icon_, Theme::ThemeColor::gray, choiceBadgeSize, this);
  row->addWidget(badge_);
  auto* label = Kit::label(title, this);
  label->setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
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
    setTabOrder(this, detail_);
  }
  Kit::PaletteFollower::follow(*this, QStringLiteral("tick"), [this] { drawTick(); });
  connect(this, &QAbstractButton::toggled, this, [this](bool chosen) {
    showChosen(chosen);
    if (chosen && !quiet_ && select_) select_();
  });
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
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::Metrics::cardRadius,
                       Theme::Metrics::cardRadius);
  painter.fillPath(shape, isChecked() ? Theme::faded(brand, 0.08)
                                      : Theme::color(Theme::Semantic::controlBackground, appearance));
  // The keyboard's place: a ring in the brand colour, thicker than the chosen row's edge.
  if (hasFocus()) {
    painter.setPen(QPen(brand, 2));
  } else {
    painter.setPen(QPen(isChecked() ? Theme::faded(brand, 0.6) : Theme::color(Theme::Semantic::separator, appearance), 1));
  }
  painter.drawPath(shape);
}

void ChoiceRow::keyPressEvent(QKeyEvent* event) {
  // Return is the guide's: it presses the default button, whatever the platform's buttons do.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->ignore();
  QAbstractButton::keyPressEvent(event);
}

}  // namespace brindlet
