#pragma once
// Draws the item picker's rows: a heading in small capitals, or an entry with its badge, name
// and summary, tinted under the pointer.
#include <QStyledItemDelegate>

namespace brindlet {

class PickerRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace brindlet
