/*
 * Handles the sidebar's tree: what is animated, dragged, dropped, picked and clicked. ticker_
 * refreshes the model once a second while a timer's row is in view, spinCheck_ gathers changes
 * into one look at the shown rows, and spinner_ turns the marks of running macros. updateTicking()
 * is called when the rows or the view change and sets off that look too. Drags of a macro go
 * through reorder(), with lastEntered_ holding the place under the pointer, while dropped files go
 * to the offers.
 */
#include "gui/main_window/sidebar_list.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QToolTip>

#include <filesystem>
#include <vector>

#include "core/main_window/row_state.h"
#include "core/main_window/sidebar_model.h"
#include "core/main_window/sidebar_rules.h"
#include "gui/kit/reordering.h"
#include "gui/main_window/sidebar_row_delegate.h"
#include "gui/main_window/sidebar_row_parts.h"
#include "gui/main_window/sidebar_row_slides.h"
#include "gui/theme/appearance.h"

namespace brindlet {

namespace {

// The dropped files that lie on this computer, in the order given. Other URLs are left out, and
// missing data gives an empty list.
std::vector<std::filesystem::path> droppedFiles(const QMimeData* mime) {
  std::vector<std::filesystem::path> files;
  if (mime == nullptr) return files;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

SidebarList::SidebarList(SidebarModel& model, QWidget* parent)
    : QTreeView(parent),
      model_(model),
      delegate_(new SidebarRowDelegate(model, this)),
      parts_(new SidebarRowParts(*this, model)),
      slides_(new SidebarRowSlides(*this, model, *delegate_)) {
  setObjectName(QStringLiteral("sidebar-list"));
  setAccessibleName(QStringLiteral("Macros"));
  setModel(&model);
  setItemDelegate(delegate_);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(0);
  setUniformRowHeights(false);
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover);
  setContextMenuPolicy(Qt::CustomContextMenu);
  expandAll();
  connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) {
      // Sections can't be opened by hand in this list, so one inserted later is expanded here;
      // otherwise its rows would stay hidden.
      for (int row = first; row <= last; ++row) expand(model_.index(row, 0));
    }
    updateTicking();
  });
  connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { updateTicking(); });
  connect(&model, &QAbstractItemModel::dataChanged, this, [this] { spinCheck_.start(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateTicking(); });
  ticker_.setInterval(1000);
  connect(&ticker_, &QTimer::timeout, this, [this] { model_.tick(); });
  spinCheck_.setSingleShot(true);
  // With no delay and a single shot, a burst of starts ends in one check when the event loop next
  // gets to it.
  spinCheck_.setInterval(0);
  connect(&spinCheck_, &QTimer::timeout, this, [this] { updateSpinning(); });
  spinner_.setInterval(80);
  connect(&spinner_, &QTimer::timeout, this, [this] {
    // A step of 30 degrees every 80 ms makes a full turn in 12 steps, or 960 ms; after 330 the
    // angle goes back to 0.
    spin_ = (spin_ + 30) % 360;
    delegate_->setSpin(spin_);
    viewport()->update();
  });
  connect(&model.app().editor(), &EditorState::draggingMacroChanged, this, [this] {
    delegate_->setDragging(model_.app().editor().draggingMacro());
    // Forgets the place once the drag is over, so the next drag counts the same row as newly
    // entered.
    if (!model_.app().editor().draggingMacro()) lastEntered_.reset();
    viewport()->update();
  });
}

void SidebarList::updateTicking() {
  bool shown = false;
  if (isVisible()) {
    for (const QModelIndex& row : model_.timerRows()) shown = shown || viewport()->rect().intersects(visualRect(row));
  }
  // Starting a running QTimer begins its interval again, so without the check steady scrolling
  // would keep putting off the next tick.
  if (shown && !ticker_.isActive()) ticker_.start();
  if (!shown) ticker_.stop();
  spinCheck_.start();
  parts_->placeSoon();
}

std::vector<QModelIndex> SidebarList::shownRows() const {
  std::vector<QModelIndex> rows;
  if (!isVisible()) return rows;
  // Walks down from the row at the top edge, so the cost depends on the rows in view and not on
  // the length of the list. With no row at that point the result is empty.
  for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
    // A row that starts at or below the bottom edge is out of view; one that is cut off by the
    // edge still counts.
    if (visualRect(row).top() >= viewport()->height()) break;
    rows.push_back(row);
  }
  return rows;
}

void SidebarList::updateSpinning() {
  bool shown = false;
  // With reduced motion nothing counts as spinning, so a spinner already turning is stopped below.
  if (!Theme::reduceMotion()) {
    for (const QModelIndex& row : shownRows()) {
      const Macro* macro = model_.macro(row);
      shown = shown || (macro != nullptr && model_.app().isRunning(macro->id));
    }
  }
  if (shown && !spinner_.isActive()) spinner_.start();
  if (!shown) {
    spinner_.stop();
    // Puts the marks back to their resting angle, as they would otherwise stop part of the way
    // round.
    delegate_->setSpin(0);
  }
}

void SidebarList::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  updateTicking();
}

void SidebarList::hideEvent(QHideEvent* event) {
  QTreeView::hideEvent(event);
  updateTicking();
}

void SidebarList::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  updateTicking();
}

void SidebarList::startDrag(Qt::DropActions) {
  const Macro* macro = model_.macro(currentIndex());
  // A row without a macro, such as a timer's, starts no drag.
  if (macro == nullptr) return;
  Reordering::drag(*this, model_.app().editor().beginDrag(macro->id));
}

// Moves the macro while it is still being dragged. The place under the pointer gets a key, a
// macro's id or "folder:" with the folder's name, and the move is made when that key changes, so
// further motion within one row does nothing here.
void SidebarList::reorder(QEvent* event, QPoint position) {
  EditorState& editor = model_.app().editor();
  const QModelIndex at = indexAt(position);
  const auto dragged = editor.draggingMacro();
  const bool accepts = model_.reordering() && dragged.has_value();
  // The drop has just the drag to end, because the macro was moved when the pointer entered the
  // place.
  Reordering::Target target{.accepts = false, .entered = {}, .dropped = [&editor] { editor.endDrag(); }};
  std::optional<std::string> key;
  if (const Macro* onto = model_.macro(at)) {
    const Uuid id = onto->id;
    key = id.string();
    target.accepts = accepts;
    target.entered = [this, &editor, dragged, id] {
      // A macro over its own row stays where it is.
      if (dragged != id && editor.mayRearrange(id)) slides_->move([&] { model_.app().move(*dragged, id); });
    };
  } else if (const auto folder = model_.sectionFolder(at)) {
    key = "folder:" + *folder;
    target.accepts = accepts;
    target.entered = [this, &editor, dragged, name = *folder] {
      if (editor.mayRearrange(std::nullopt)) slides_->move([&] { model_.app().move(*dragged, name); });
    };
  }
  const bool isNewPlace = key != lastEntered_;
  lastEntered_ = key;
  // The check of `accepts` also makes sure that `dragged` has a value, which `entered` reads
  // without asking.
  if (event->type() == QEvent::DragMove && isNewPlace && target.accepts && target.entered) target.entered();
  target.handle(event);
}

void SidebarList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) {
    if (SidebarRules::importableFile(droppedFiles(event->mimeData()))) return event->acceptProposedAction();
    return event->ignore();
  }
  lastEntered_.reset();
  reorder(event, event->position().toPoint());
}

void SidebarList::dragMoveEvent(QDragMoveEvent* event) {
  // The files were judged when the drag entered, and the drop judges them again.
  if (event->mimeData()->hasUrls()) return event->acceptProposedAction();
  reorder(event, event->position().toPoint());
}

void SidebarList::dragLeaveEvent(QDragLeaveEvent* event) {
  lastEntered_.reset();
  event->accept();
}

void SidebarList::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasUrls()) {
    const auto file = SidebarRules::importableFile(droppedFiles(event->mimeData()));
    if (!file) return event->ignore();
    // Hands the file over as an offer; nothing is added to the macros here.
    model_.app().offers().offerImport(*file);
    return event->acceptProposedAction();
  }
  reorder(event, event->position().toPoint());
}

void SidebarList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  // Qt moves the selection of a row that goes to a neighbour of it, which the person didn't pick.
  rowsGoing_ = true;
  // The base call can change the selection, and selectionChanged() then runs before it returns, so
  // the flag has to be up around the whole call.
  QTreeView::rowsAboutToBeRemoved(parent, start, end);
  rowsGoing_ = false;
}

void SidebarList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  // A row that can't be selected (a timer's) may stand in the selection Qt reports, but not
  // among its indexes.
  const QModelIndexList rows = selected.indexes();
  // A selection that was merely cleared has no rows and isn't reported as a pick.
  if (!rowsGoing_ && !rows.isEmpty()) Q_EMIT picked(rows.front());
}

void SidebarList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  // A right click selects the row it opens the menu of, as a person's pick; no drag starts.
  if (event->button() == Qt::RightButton) {
    if (at.isValid() && (at.flags() & Qt::ItemIsSelectable)) {
      selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    }
    return event->accept();
  }
  // A press on the stop button ends here and doesn't reach the tree, so it neither selects the row
  // nor begins a drag. Elsewhere on a timer's row the press goes on as usual.
  if (const RunningTimer* timer = model_.timer(at)) {
    if (SidebarRowDelegate::stopButton(visualRect(at)).contains(event->position().toPoint())) {
      model_.app().timers().stop(timer->name);
      return event->accept();
    }
  }
  QTreeView::mousePressEvent(event);
}

bool SidebarList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // The position is in the viewport's coordinates, the same ones visualRect() uses, so the two
    // can be compared directly.
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    const QModelIndex index = indexAt(at);
    const auto tip = [&](const char* text) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromLatin1(text), this);
      return true;
    };
    if (model_.timer(index) != nullptr && SidebarRowDelegate::stopButton(visualRect(index)).contains(at)) {
      return tip(RowState::stopTooltip);
    }
    if (const Macro* macro = model_.macro(index); macro != nullptr && macro->isPinned) {
      const bool marked = RowState::mark(*macro, model_.facts(*macro), model_.now()) != RowState::Mark::none;
      // The pin stands in place 0 on its own and in place 1 when the macro has a mark as well, so
      // the spot to test depends on the mark at this moment.
      if (SidebarRowDelegate::markPlace(visualRect(index), marked ? 1 : 0).contains(at)) return tip(RowState::pinTooltip);
    }
  }
  return QTreeView::viewportEvent(event);
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
    // The list just asks; removing the macro is up to whoever listens to the signal.
    Q_EMIT deleteRequested();
    return event->accept();
  }
  QTreeView::keyPressEvent(event);
}

}  // namespace brindlet
