#pragma once
// Draws the item picker's rows: a heading in small capitals, or an entry with its badge, name
// and summary, tinted while selected and under the pointer (the tint fades in and out as the
// pointer goes from row to row). An entry is as tall as its two lines in the theme's fonts.
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <array>

class QAbstractItemView;

namespace brindlet {

class Fade;

class PickerRowDelegate final : public QStyledItemDelegate {
 public:
  explicit PickerRowDelegate(QAbstractItemView& list);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where an entry's parts are drawn in its row: the badge, and the name over the summary.
  struct EntryLayout {
    QRect badge;
    QRect title;
    QRect summary;
  };
  static EntryLayout entryLayout(const QRect& row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The pointer is now over `row` (none: off the rows).
  void hover(const QModelIndex& row);
  // How strongly the row is tinted, 0 to 1.
  double tint(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  QAbstractItemView& list_;
  // The list's viewport, kept apart: it is still told of events (a leave, a hide) while the list
  // is being destroyed, when the list itself must not be asked for it.
  QWidget* const viewport_;
  // The row the pointer is over and the one it left, each with its fade; `current_` is the first.
  std::array<QPersistentModelIndex, 2> rows_;
  std::array<Fade*, 2> fades_;
  int current_ = 0;
};

}  // namespace brindlet
