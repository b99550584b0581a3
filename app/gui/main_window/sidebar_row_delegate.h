#pragma once
// Draws the sidebar's rows: section headings, macro rows (picture, name, pin, one status mark;
// faded when switched off, fainter while dragged; the running mark turns), timer rows (countdown and a stop button that
// shows fully under the pointer) and the tools (with the Activity entry's failure count).
#include <QRect>
#include <QStyledItemDelegate>

#include <map>
#include <optional>

#include "model/macro.h"

namespace brindlet {

class SidebarModel;

class SidebarRowDelegate final : public QStyledItemDelegate {
 public:
  SidebarRowDelegate(const SidebarModel& model, QObject* parent = nullptr);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where a timer row's stop button is drawn.
  static QRect stopButton(const QRect& row);
  // Where a macro row's marks are drawn, counted from its right end: its status mark first,
  // then its pin.
  static QRect markPlace(const QRect& row, int fromRight);
  // The running mark's turn, in degrees.
  void setSpin(int degrees) { spin_ = degrees; }
  // The macro being dragged, drawn faint.
  void setDragging(std::optional<Uuid> macroID) { dragging_ = macroID; }
  // How far above (negative) or below its place each sliding macro row is drawn.
  void setShifts(std::map<Uuid, int> shifts) { shifts_ = std::move(shifts); }
  const std::map<Uuid, int>& shifts() const { return shifts_; }

 private:
  void paintMacro(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paintTimer(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paintTool(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  const SidebarModel& model_;
  std::optional<Uuid> dragging_;
  std::map<Uuid, int> shifts_;
  int spin_ = 0;
};

}  // namespace brindlet
