#pragma once
// Draws the activity view's lines: a run's closed row (status, macro, what started it, the
// dry-run pill, duration, start time) and, under an opened run, its error, its step logs
// (indented by nesting, with message and outputs) and the value it returned. Long texts wrap
// to the view's width.
#include <QStyledItemDelegate>

namespace brindlet {

class ActivityDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace brindlet
