/*
 * Shows a list model as a scroll area that holds widgets only for the rows near the view.
 * fitContent sizes the content for all rows, so the scroll bar is right without them, and then
 * calls place, which reuses, makes or deletes row widgets; scrolling calls place alone. The map
 * shown_ holds the widgets that exist, by name, and place rebuilds it at each pass. Changed values
 * go directly to the rows that exist.
 */
#include "gui/main_window/globals_column.h"

#include <QApplication>
#include <QFrame>
#include <QScrollBar>

#include <algorithm>

#include "core/main_window/globals_model.h"
#include "gui/main_window/globals_row.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace {

constexpr int margin = Theme::Metrics::Space::medium;  // above the first row and below the last
constexpr int rowsBeyondView = 3;                       // made above and below the rows in view

int heightOfARow() {
  const GlobalRow sample("name", Value("value"));
  // Measured on a throwaway row. At least 1, because place divides by the height.
  return std::max(1, sample.sizeHint().height());
}

}  // namespace

GlobalsColumn::GlobalsColumn(GlobalsModel& model, QWidget* parent)
    : QScrollArea(parent), model_(model), content_(new QWidget(this)), rowHeight_(heightOfARow()) {
  setObjectName(QStringLiteral("globals"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(content_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GlobalsColumn::place);
  connect(&model_, &QAbstractItemModel::rowsInserted, this, &GlobalsColumn::fitContent);
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, &GlobalsColumn::fitContent);
  connect(&model_, &QAbstractItemModel::modelReset, this, &GlobalsColumn::fitContent);
  connect(&model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex& last) { changeRows(first.row(), last.row()); });
  fitContent();
}

GlobalRow* GlobalsColumn::row(const std::string& name) const {
  const auto found = shown_.find(name);
  return found != shown_.end() ? found->second : nullptr;
}

void GlobalsColumn::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  fitContent();
}

void GlobalsColumn::changeRows(int first, int last) {
  for (int at = first; at <= last; ++at) {
    const std::string& name = model_.name(at);
    // A row out of view needs no update: make reads the current value when the row is next needed.
    if (GlobalRow* shown = row(name)) shown->setValue(model_.value(name));
  }
}

void GlobalsColumn::fitContent() {
  const int rows = model_.rowCount();
  // Ten rows of 30 need 300 plus both margins; a shorter list still fills the viewport.
  content_->resize(viewport()->width(), std::max(viewport()->height(), 2 * margin + rows * rowHeight_));
  place();
}

void GlobalsColumn::place() {
  const int top = verticalScrollBar()->value() - margin;
  const int rows = model_.rowCount();
  // With rows of 30, a top of 300 and a viewport 200 high, first is 10 - 3 = 7 and end is 16 + 1 +
  // 3 = 20, so rows 7 to 19 exist. The clamps keep both within the list, which may be empty.
  const int first = std::clamp(top / rowHeight_ - rowsBeyondView, 0, rows);
  const int end = std::clamp((top + viewport()->height()) / rowHeight_ + 1 + rowsBeyondView, first, rows);
  const auto put = [this](GlobalRow* shown, int at) {
    shown->setGeometry(0, margin + at * rowHeight_, content_->width(), rowHeight_);
    shown->show();
  };
  std::map<std::string, GlobalRow*> kept;
  for (int at = first; at < end; ++at) {
    const std::string& name = model_.name(at);
    const auto found = shown_.find(name);
    GlobalRow* shown = found != shown_.end() ? found->second : make(name);
    // Taking reused rows out leaves in shown_ just those that are no longer near the view, for the
    // loop below to sort out.
    if (found != shown_.end()) shown_.erase(found);
    put(shown, at);
    kept.emplace(name, shown);
  }
  // Out of view: a row stays while it is being edited and its global lasts, else it goes.
  for (const auto& [name, shown] : shown_) {
    const std::optional<int> at = model_.row(name);
    // A global that was removed has no row number, so its widget goes even while it holds the
    // focus.
    if (at && shown->isAncestorOf(QApplication::focusWidget())) {
      put(shown, *at);
      kept.emplace(name, shown);
    } else {
      delete shown;
    }
  }
  shown_ = std::move(kept);
}

GlobalRow* GlobalsColumn::make(const std::string& name) {
  // The content widget is the parent and owns the row; the map only points to it.
  auto* made = new GlobalRow(name, model_.value(name), content_);
  made->commit = [this](const std::string& global, const std::string& draft) { model_.commit(global, draft); };
  made->remove = [this](const std::string& global) { model_.remove(global); };
  return made;
}

}  // namespace brindlet
