#pragma once
// The sidebar's list: the rows under their delegate, dragging a macro row (the list rearranges
// itself live under the pointer while no search is in effect, its rows sliding), exchange files
// dropped on it, the timers' stop buttons, the countdowns ticking once a second while a timer row
// shows, and the running marks turning while one shows (still when the desktop asks for less
// motion).
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <optional>
#include <string>
#include <vector>

namespace brindlet {

class SidebarModel;
class SidebarRowDelegate;
class SidebarRowParts;
class SidebarRowSlides;

class SidebarList final : public QTreeView {
  Q_OBJECT

 public:
  explicit SidebarList(SidebarModel& model, QWidget* parent = nullptr);

  // Whether the countdowns are ticking (a timer row is on screen).
  bool isTicking() const { return ticker_.isActive(); }
  // Whether a running mark turns (a running macro's row is on screen).
  bool isSpinning() const { return spinner_.isActive(); }
  // The rows on screen, headings among them, top to bottom.
  std::vector<QModelIndex> shownRows() const;

 Q_SIGNALS:
  // The Delete key, with the list focused.
  void deleteRequested();
  // A row was selected by the person (a click, the keys, assistive technology) or by the
  // program, never by the list itself when rows it showed go away.
  void picked(const QModelIndex& row);

 protected:
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Answers a drag of text (a macro row) over the row or header under `position`.
  void reorder(QEvent* event, QPoint position);
  // Both follow what is on screen (the spinning once a burst of changes is over), and the
  // parts follow the rows.
  void updateTicking();
  void updateSpinning();

  SidebarModel& model_;
  SidebarRowDelegate* delegate_;
  SidebarRowParts* parts_;
  SidebarRowSlides* slides_;
  QTimer ticker_;
  QTimer spinner_;
  QTimer spinCheck_;  // looks again once the events now waiting have been handled
  int spin_ = 0;
  std::optional<std::string> lastEntered_;  // the row or header the drag last entered
  bool rowsGoing_ = false;                   // rows are being removed
};

}  // namespace brindlet
