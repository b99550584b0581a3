#include "gui/extras/choice_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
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
constexpr int detailIndent = 42;

}  // namespace

ChoiceRow::ChoiceRow(const std::string& icon, Theme::ThemeColor tint, const QString& title, QWidget* detail,
                     std::function<void()> select, QWidget* parent)
    : QFrame(parent), icon_(icon), tint_(tint), detail_(detail), select_(std::move(select)) {
  setAccessibleName(title);
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Kit::margins(Space::roomy));
  column->setSpacing(Space::regular);
  auto* row = new QHBoxLayout();
  row->setSpacing(Space::roomy);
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
    indented->setContentsMargins(detailIndent, 0, 0, 0);
    indented->addWidget(detail_);
    column->addLayout(indented);
    detail_->hide();
  }
  drawTick();
}

void ChoiceRow::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  badge_->setSymbol(icon_, selected ? tint_ : Theme::ThemeColor::gray);
  if (detail_ != nullptr) detail_->setVisible(selected);
  drawTick();
  update();
}

void ChoiceRow::drawTick() {
  const auto appearance = Theme::appearanceOf(*this);
  const QColor colour = selected_ ? Theme::color(Theme::ThemeColor::brand, appearance)
                                  : Theme::faded(Theme::color(Theme::Semantic::secondaryText, appearance), 0.5);
  tick_->setPixmap(Theme::symbol(selected_ ? "checkmark.circle.fill" : "circle", colour, tickSize, devicePixelRatioF()));
}

void ChoiceRow::paintEvent(QPaintEvent*) {
  const auto appearance = Theme::appearanceOf(*this);
  const QColor brand = Theme::color(Theme::ThemeColor::brand, appearance);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::Metrics::cardRadius,
                       Theme::Metrics::cardRadius);
  painter.fillPath(shape, selected_ ? Theme::faded(brand, 0.08)
                                    : Theme::color(Theme::Semantic::controlBackground, appearance));
  painter.setPen(QPen(selected_ ? Theme::faded(brand, 0.6) : Theme::color(Theme::Semantic::separator, appearance), 1));
  painter.drawPath(shape);
}

void ChoiceRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) select_();
  QFrame::mouseReleaseEvent(event);
}

void ChoiceRow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) drawTick();
  QFrame::changeEvent(event);
}

}  // namespace brindlet
