/*
 * Paints each sidebar row with QPainter and gives its height, asking the model what kind of row an
 * index is and what state its macro or timer is in. paint() saves the painter, hands the row to
 * the helper for its kind and restores it, so the helpers may return early or leave font, opacity
 * and translation changed. The spin, the dragged macro and the slide shifts are set from outside
 * and only read here, so a change shows at the next repaint. markPlace() and stopButton() are
 * static so that widgets laid over the rows can share the painted geometry.
 */
#include "gui/main_window/sidebar_row_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "core/main_window/row_state.h"
#include "core/main_window/sidebar_model.h"
#include "core/theme/theme_rules.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/run_status_icon.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

constexpr int rowBadge = 22;
constexpr int spacing = 9;
constexpr int sidePadding = Theme::Metrics::Space::medium;
constexpr int rowMarkSide = 14;

void drawSymbol(QPainter& painter, const QRect& place, std::string_view name, const QColor& tint) {
  // The pixmap is requested at the device's pixel ratio, which keeps symbols sharp on scaled
  // displays. Only the width is passed on, so `place` is expected to be square.
  painter.drawPixmap(place, Theme::symbol(name, tint, place.width(), painter.device()->devicePixelRatioF()));
}

constexpr int markGap = Theme::Metrics::Space::close;

// A symbol turned about its centre.
void drawTurned(QPainter& painter, const QRect& place, std::string_view name, const QColor& tint, int degrees) {
  // QPainter turns about its origin, so the origin goes to the centre first and comes back after
  // the turn. QRectF gives the true centre: a 14-pixel square starting at 0 has it at 7, while
  // QRect's whole-number centre is 6 and would make the turning mark wobble.
  painter.save();
  painter.translate(QRectF(place).center());
  painter.rotate(degrees);
  painter.translate(-QRectF(place).center());
  drawSymbol(painter, place, name, tint);
  painter.restore();
}

void drawSelection(QPainter& painter, const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Selected)) return;
  QPainterPath shape;
  // The inset of 1 pixel above and below keeps the highlights of neighbouring rows from touching.
  shape.addRoundedRect(QRectF(option.rect.adjusted(4, 1, -4, -1)), Theme::Metrics::rowRadius, Theme::Metrics::rowRadius);
  painter.fillPath(shape, Theme::faded(option.palette.color(QPalette::Highlight), 0.25));
}

}  // namespace

SidebarRowDelegate::SidebarRowDelegate(const SidebarModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

// A body font 17 pixels high stays under the badge and gives 22 + 4 + 6 = 32; one of 30 gives 40.
// Heights come from the fonts at the time of the call, so the view has to ask again after a font
// change.
QSize SidebarRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  if (model_.kind(index) == SidebarModel::Kind::section) return {0, QFontMetrics(Theme::headingFont()).height() + 14};
  // As tall as the badge or the name in the desktop's text size, whichever is taller.
  return {0, std::max(rowBadge, QFontMetrics(Theme::font(Theme::TextStyle::body)).height()) + 4 + 6};
}

// `row` is the full row rectangle, since the side padding is taken off here. Slot 0 is the
// rightmost, and each further slot lies one mark and one gap to the left.
QRect SidebarRowDelegate::markPlace(const QRect& row, int fromRight) {
  const int right = row.right() - sidePadding - fromRight * (rowMarkSide + markGap);
  return {right - rowMarkSide, row.center().y() - rowMarkSide / 2, rowMarkSide, rowMarkSide};
}

// Takes the full row rectangle, as markPlace() does; an already padded one would move the button
// inwards twice.
QRect SidebarRowDelegate::stopButton(const QRect& row) {
  return {row.right() - sidePadding - 16, row.center().y() - 8, 16, 16};
}

void SidebarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  switch (model_.kind(index)) {
    case SidebarModel::Kind::section: {
      painter->setFont(Theme::headingFont());
      painter->setPen(Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(option)));
      painter->drawText(option.rect.adjusted(sidePadding + 2, 6, -sidePadding, -2), Qt::AlignLeft | Qt::AlignBottom,
                        index.data().toString());
      break;
    }
    case SidebarModel::Kind::macro:
      paintMacro(*painter, option, index);
      break;
    case SidebarModel::Kind::timer:
      paintTimer(*painter, option, index);
      break;
    case SidebarModel::Kind::tool:
      paintTool(*painter, option, index);
      break;
  }
  painter->restore();
}

void SidebarRowDelegate::paintMacro(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const Macro* macro = model_.macro(index);
  if (macro == nullptr) return;
  // The shift moves the painter itself, so selection, badge, marks and name travel together while
  // option.rect stays that of the row's real place. A macro with no entry is drawn where it is.
  if (const auto shift = shifts_.find(macro->id); shift != shifts_.end()) painter.translate(0, shift->second);
  const Theme::Appearance appearance = Theme::appearanceOf(option);
  drawSelection(painter, option);
  // Set after the selection is drawn, so the highlight keeps its strength. The factors multiply: a
  // switched-off macro being dragged is drawn at 0.6 * 0.35 = 0.21.
  painter.setOpacity((macro->isEnabled ? 1.0 : 0.6) * (dragging_ == macro->id ? 0.35 : 1.0));
  const QRect row = option.rect.adjusted(sidePadding, 2, -sidePadding, -2);
  const Theme::Style style = Theme::style(*macro, model_.app().registry());
  const QColor tint = Theme::color(macro->isEnabled ? style.tint : Theme::ThemeColor::gray, appearance);
  IconBadge::paint(painter, QPointF(row.left(), row.center().y() - rowBadge / 2.0), rowBadge, style.icon, tint);

  const RowState::Mark mark = RowState::mark(*macro, model_.facts(*macro), model_.now());
  const QRect markPlace = SidebarRowDelegate::markPlace(option.rect, 0);
  switch (mark) {
    case RowState::Mark::running:
      drawTurned(painter, markPlace, RunStatusIcon::symbol(RunStatus::running),
                 RunStatusIcon::tint(RunStatus::running, appearance), spin_);
      break;
    case RowState::Mark::snoozed:
      drawSymbol(painter, markPlace, "moon.zzz.fill", Theme::color(Theme::Semantic::secondaryText, appearance));
      break;
    case RowState::Mark::suspended:
      drawSymbol(painter, markPlace, "hourglass", Theme::color(Theme::ThemeColor::orange, appearance));
      break;
    case RowState::Mark::needsSetup:
      drawSymbol(painter, markPlace, "exclamationmark.triangle.fill", Theme::color(Theme::ThemeColor::orange, appearance));
      break;
    case RowState::Mark::lastRunFailed:
      drawSymbol(painter, markPlace, "exclamationmark.circle.fill", Theme::color(Theme::ThemeColor::red, appearance));
      break;
    case RowState::Mark::none:
      break;
  }
  // The status mark takes slot 0 and the pin the next free one. A pinned, snoozed macro has marks
  // = 2 and its pin in slot 1; a pinned one without a status has marks = 1 and its pin in slot 0.
  const int marks = (mark == RowState::Mark::none ? 0 : 1) + (macro->isPinned ? 1 : 0);
  if (macro->isPinned) {
    drawSymbol(painter, SidebarRowDelegate::markPlace(option.rect, marks - 1), "pin.fill",
               Theme::color(Theme::Semantic::tertiaryText, appearance));
  }
  // The name ends one gap before the leftmost mark, or at the padded edge when there is none, and
  // is elided to that width so it does not run under a mark.
  const int right = marks == 0 ? row.right() : SidebarRowDelegate::markPlace(option.rect, marks - 1).left() - markGap;
  painter.setFont(Theme::font(Theme::TextStyle::body));
  painter.setPen(Theme::color(Theme::Semantic::primaryText, appearance));
  const QRect name(row.left() + rowBadge + spacing, row.top(), right - row.left() - rowBadge - spacing, row.height());
  painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, name.width()));
}

void SidebarRowDelegate::paintTimer(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const RunningTimer* timer = model_.timer(index);
  if (timer == nullptr) return;
  const Theme::Appearance appearance = Theme::appearanceOf(option);
  const QColor secondary = Theme::color(Theme::Semantic::secondaryText, appearance);
  const QRect row = option.rect.adjusted(sidePadding, 2, -sidePadding, -2);
  IconBadge::paint(painter, QPointF(row.left(), row.center().y() - rowBadge / 2.0), rowBadge, "timer",
                   Theme::color(Theme::ThemeColor::orange, appearance));
  const QRect stop = stopButton(option.rect);
  // Only the stop symbol is dimmed; the opacity returns to full before the countdown and the name
  // are drawn.
  painter.setOpacity((option.state & QStyle::State_MouseOver) ? 1.0 : 0.35);
  drawSymbol(painter, stop, "xmark.circle.fill", secondary);
  painter.setOpacity(1.0);

  // The rest is laid out from the right: the countdown is measured, then the name gets what is
  // left. The font must be set before horizontalAdvance(), or the width would be that of another
  // font.
  painter.setFont(Theme::font(Theme::TextStyle::callout, QFont::Normal, true));
  painter.setPen(secondary);
  const QString left = QString::fromStdString(RowState::countdown(*timer, model_.now()));
  const int countdownWidth = painter.fontMetrics().horizontalAdvance(left);
  const QRect countdown(stop.left() - spacing - countdownWidth, row.top(), countdownWidth, row.height());
  painter.drawText(countdown, Qt::AlignRight | Qt::AlignVCenter, left);

  painter.setFont(Theme::font(Theme::TextStyle::body));
  painter.setPen(Theme::color(Theme::Semantic::primaryText, appearance));
  const QRect name(row.left() + rowBadge + spacing, row.top(), countdown.left() - 4 - row.left() - rowBadge - spacing,
                   row.height());
  painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, name.width()));
}

void SidebarRowDelegate::paintTool(QPainter& painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  const Theme::Appearance appearance = Theme::appearanceOf(option);
  drawSelection(painter, option);
  const QRect row = option.rect.adjusted(sidePadding, 2, -sidePadding, -2);
  const bool activity = model_.item(index)->kind == SidebarItem::Kind::activity;
  // Centres the 16-pixel icon in the 22-pixel column that badges fill in other rows (3 + 16 + 3),
  // so the names line up.
  const QRect icon(row.left() + 3, row.center().y() - 8, 16, 16);
  drawSymbol(painter, icon, activity ? "list.bullet.rectangle" : "globe", option.palette.color(QPalette::Highlight));
  int right = row.right();
  const int failed = activity ? model_.failedRuns() : 0;
  painter.setFont(Theme::font(Theme::TextStyle::caption));
  if (failed > 0) {
    const QString count = QString::number(failed);
    // A count 7 pixels wide would need 17 and gets the minimum of 20; one 21 wide gets 31. The
    // radius of 9 is half the height, which makes the ends round.
    const int width = std::max(20, painter.fontMetrics().horizontalAdvance(count) + 10);
    const QRect badge(right - width, row.center().y() - 9, width, 18);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(badge), 9, 9);
    painter.fillPath(capsule, Theme::color(Theme::Semantic::separator, appearance));
    painter.setPen(Theme::color(Theme::Semantic::secondaryText, appearance));
    painter.drawText(badge, Qt::AlignCenter, count);
    right = badge.left() - 6;
  }
  painter.setFont(Theme::font(Theme::TextStyle::body));
  painter.setPen(Theme::color(Theme::Semantic::primaryText, appearance));
  painter.drawText(QRect(row.left() + rowBadge + spacing, row.top(), right - row.left() - rowBadge - spacing, row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
}

}  // namespace brindlet
