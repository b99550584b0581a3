/*
 * Paints a palette row straight from the model's roles, keeping no state between calls. paint()
 * works inwards from both ends: the badge moves the left edge x along, the return mark and the
 * spinner pull the right edge back, and the name is shortened to fit what remains. The spinner's
 * position comes from the clock, so it moves only if something keeps repainting the row.
 */
#include "gui/extras/quick_run_row_delegate.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "core/extras/quick_run_model.h"
#include "gui/kit/icon_badge.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace {

constexpr int rowBadgeSize = 26;
constexpr int sideInset = Theme::Metrics::Space::regular;
constexpr int verticalInset = Theme::Metrics::Space::close;
constexpr int itemGap = Theme::Metrics::Space::regular;
constexpr int selectionRadius = 8;
constexpr int spinnerSize = 14;

// A three-quarter ring turning once a second: the row's running mark.
void paintSpinner(QPainter& painter, QRect box, const QColor& colour) {
  // The milliseconds within the current second are scaled to degrees: 250 ms gives 250 * 360 /
  // 1000 = 90. drawArc counts in sixteenths of a degree, anticlockwise when positive, so the
  // negated start makes the ring turn clockwise.
  const int angle = static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000 * 360 / 1000);
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawArc(box.adjusted(1, 1, -1, -1), -angle * 16, 270 * 16);
}

}  // namespace

QSize QuickRunRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // The badge's height plus an inset above and below, which is why paint() can centre the badge
  // just by starting it verticalInset below the row's top.
  return {0, rowBadgeSize + 2 * verticalInset};
}

void QuickRunRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto appearance = option.widget != nullptr ? Theme::appearanceOf(*option.widget) : Theme::Appearance::light;
  const QColor secondary = Theme::color(Theme::Semantic::secondaryText, appearance);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect row = option.rect;
  if (index.data(QuickRunModel::SelectedRole).toBool()) {
    QPainterPath shape;
    shape.addRoundedRect(row, selectionRadius, selectionRadius);
    painter->fillPath(shape, Theme::faded(Theme::color(Theme::ThemeColor::brand, appearance), 0.22));
  }
  int x = row.left() + sideInset;
  const auto tint = static_cast<Theme::ThemeColor>(index.data(QuickRunModel::TintRole).toInt());
  IconBadge::paint(*painter, QPointF(x, row.top() + verticalInset), rowBadgeSize,
                   index.data(QuickRunModel::IconRole).toString().toStdString(), Theme::color(tint, appearance));
  x += rowBadgeSize + itemGap;

  int right = row.right() - sideInset;
  const QFont body = Theme::font(Theme::TextStyle::body);
  // The mark is placed before the spinner and moves the right edge, so on a selected, running row
  // the spinner lands to the mark's left.
  if (index.data(QuickRunModel::SelectedRole).toBool()) {
    painter->setFont(body);
    painter->setPen(secondary);
    const QString mark = QStringLiteral("\u21A9");
    const int width = QFontMetrics(body).horizontalAdvance(mark);
    painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignVCenter, mark);
    right -= width + itemGap;
  }
  if (index.data(QuickRunModel::RunningRole).toBool()) {
    paintSpinner(*painter, QRect(right - spinnerSize, row.center().y() - spinnerSize / 2, spinnerSize, spinnerSize),
                 secondary);
    right -= spinnerSize + itemGap;
  }

  const QString name = index.data().toString();
  const bool enabled = index.data(QuickRunModel::EnabledRole).toBool();
  const QFont caption = Theme::font(Theme::TextStyle::caption);
  const QString off = QStringLiteral("off");
  // Space for "off" and its gap is set aside before the name is shortened: with 300 pixels free
  // and an offWidth of 30, the name gets 270. The max() below keeps a very narrow row from asking
  // for a negative width.
  const int offWidth = enabled ? 0 : QFontMetrics(caption).horizontalAdvance(off) + itemGap;
  const QFontMetrics metrics(body);
  const QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(0, right - x - offWidth));
  painter->setFont(body);
  painter->setPen(Theme::color(Theme::Semantic::primaryText, appearance));
  painter->drawText(QRect(x, row.top(), right - x, row.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
  if (!enabled) {
    painter->setFont(caption);
    painter->setPen(secondary);
    // Measured from the shortened text, not the full name, so "off" follows directly after what is
    // drawn.
    const int offX = x + metrics.horizontalAdvance(shown) + itemGap;
    painter->drawText(QRect(offX, row.top(), offWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft, off);
  }
  painter->restore();
}

}  // namespace brindlet
