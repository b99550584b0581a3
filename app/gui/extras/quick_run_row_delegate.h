#pragma once
// One row of the quick-run palette: the macro's badge (grey when it is switched off), its name,
// "off" for a switched-off macro, a turning mark while it runs and "↩" on the selected row,
// which lies on the brand colour.
#include <QStyledItemDelegate>

namespace brindlet {

class QuickRunRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace brindlet
