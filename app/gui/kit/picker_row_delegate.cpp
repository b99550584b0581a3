/*
 * Paints and measures the picker's rows, and filters the viewport's events to fade a tint in under
 * the pointer. Mouse and hover events give a row to `hover`, which drives two fades, one for the
 * current row and one for the row left. A fade's callback repaints the viewport, and `paint` asks
 * `tint` for the row's level. `sizeHint` and `entryLayout` use the same font heights and gap, so
 * an entry's row has room for both its lines.
 */
#include "gui/kit/picker_row_delegate.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

#include "core/kit/item_picker_model.h"
#include "gui/kit/fade.h"
#include "gui/kit/icon_badge.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace {

constexpr int rowPadding = Theme::Metrics::Space::small;  // the row inside the list
constexpr int labelPadding = Theme::Metrics::Space::regular;
constexpr int textInset = Theme::Metrics::Space::snug;  // above and below the name and summary
constexpr int nameToSummary = Theme::Metrics::Space::hairline;  // between the name and the summary

int titleHeight() { return QFontMetrics(Theme::font(Theme::TextStyle::body)).height(); }
int summaryHeight() { return QFontMetrics(Theme::font(Theme::TextStyle::caption)).height(); }

}  // namespace

PickerRowDelegate::EntryLayout PickerRowDelegate::entryLayout(const QRect& rowRect) {
  const QRect row = rowRect.adjusted(rowPadding, 0, -rowPadding, 0);
  const int badge = Theme::Metrics::pickerBadge;
  EntryLayout layout;
  layout.badge = QRect(row.left() + labelPadding, row.center().y() - badge / 2, badge, badge);
  // QRect::right() is the last pixel inside, left + width - 1, so the 1 gets past the badge before
  // the padding.
  const int textLeft = layout.badge.right() + 1 + labelPadding;
  const int width = row.right() - labelPadding - textLeft;
  const int title = titleHeight();
  const int summary = summaryHeight();
  // The two lines and the gap between them are centred as one block: in a row 50 high, with lines
  // of 18 and 14 and a gap of 2, the text would start 8 below the row's top.
  const int top = row.top() + (row.height() - title - nameToSummary - summary) / 2;
  layout.title = QRect(textLeft, top, width, title);
  layout.summary = QRect(textLeft, top + title + nameToSummary, width, summary);
  return layout;
}

PickerRowDelegate::PickerRowDelegate(QAbstractItemView& list)
    : QStyledItemDelegate(&list), list_(list), viewport_(list.viewport()) {
  for (Fade*& fade : fades_) fade = new Fade(*viewport_, [rows = viewport_] { rows->update(); });
  viewport_->installEventFilter(this);
}

bool PickerRowDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::HoverMove || type == QEvent::HoverEnter) {
      // The three event types above arrive as mouse or hover events, both of them single-point
      // events, so the cast holds. Off the rows indexAt gives an invalid index, which `hover`
      // takes as no row.
      hover(list_.indexAt(static_cast<QSinglePointEvent*>(event)->position().toPoint()));
    }
    if (type == QEvent::Leave || type == QEvent::HoverLeave) hover({});
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

void PickerRowDelegate::hover(const QModelIndex& row) {
  if (row == rows_[current_]) return;
  // The row left fades out from where its tint is; the new one fades in from nothing.
  fades_[current_]->to(0, Theme::Metrics::hoverFadeMs);
  // The two slots swap roles. Going from A in slot 0 to B, slot 0 fades out and B starts in slot
  // 1; going on to C reuses slot 0, so whatever is left of A's tint ends at once.
  current_ = 1 - current_;
  rows_[current_] = row;
  fades_[current_]->jump(0);
  // A heading is stored as the current row too, so further moves over it return early, but its
  // level stays 0.
  if (row.isValid() && !row.data(ItemPickerModel::HeadingRole).toBool()) {
    fades_[current_]->to(1, Theme::Metrics::hoverFadeMs);
  }
}

double PickerRowDelegate::tint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (option.state & QStyle::State_Selected) return 1;
  double level = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i] == index) level = std::max(level, fades_[i]->level());
  }
  return level;
}

QSize PickerRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  // The 12 is the 10 above and 2 below that `paint` takes off, so a heading font 16 high gives a
  // row of 28 and leaves 16 for the text.
  if (index.data(ItemPickerModel::HeadingRole).toBool()) return {0, QFontMetrics(Theme::headingFont()).height() + 12};
  return {0, std::max(Theme::Metrics::pickerBadge, titleHeight() + nameToSummary + summaryHeight()) + 2 * textInset};
}

void PickerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Theme::Appearance appearance = Theme::appearanceOf(option);
  const QColor secondary = Theme::color(Theme::Semantic::secondaryText, appearance);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (index.data(ItemPickerModel::HeadingRole).toBool()) {
    painter->setFont(Theme::headingFont());
    painter->setPen(secondary);
    const QRect text = option.rect.adjusted(labelPadding, 10, -labelPadding, -2);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom, index.data().toString().toUpper());
    // This early return needs its own restore to match the save above.
    painter->restore();
    return;
  }
  const QRect row = option.rect.adjusted(rowPadding, 0, -rowPadding, 0);
  if (const double level = tint(option, index); level > 0) {
    QPainterPath shape;
    shape.addRoundedRect(row, Theme::Metrics::rowRadius, Theme::Metrics::rowRadius);
    // A selected row gets 0.15, a row halfway through its fade 0.075.
    painter->fillPath(shape, Theme::faded(Theme::color(Theme::ThemeColor::brand, appearance), 0.15 * level));
  }
  const EntryLayout layout = entryLayout(option.rect);
  const auto tint = static_cast<Theme::ThemeColor>(index.data(ItemPickerModel::TintRole).toInt());
  IconBadge::paint(*painter, layout.badge.topLeft(), layout.badge.width(),
                   index.data(ItemPickerModel::IconRole).toString().toStdString(), Theme::color(tint, appearance));
  const QFont body = Theme::font(Theme::TextStyle::body);
  const QFont caption = Theme::font(Theme::TextStyle::caption);
  painter->setFont(body);
  painter->setPen(option.palette.color(QPalette::WindowText));
  painter->drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(body).elidedText(index.data().toString(), Qt::ElideRight, layout.title.width()));
  painter->setFont(caption);
  painter->setPen(secondary);
  painter->drawText(layout.summary, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(caption).elidedText(index.data(ItemPickerModel::SummaryRole).toString(),
                                                     Qt::ElideRight, layout.summary.width()));
  painter->restore();
}

}  // namespace brindlet
