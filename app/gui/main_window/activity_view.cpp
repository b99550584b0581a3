/*
 * Builds a page that shows either an empty state or a tree of runs, and keeps the two in step with
 * the model. The constructor makes the widgets and connects them; from then on the model's insert,
 * remove and reset signals lead to showState, which picks the page and enables the Clear button.
 * Clear goes straight to the model, and its effect comes back through those same signals.
 */
#include "gui/main_window/activity_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/main_window/activity_model.h"
#include "gui/kit/empty_state.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/main_window/activity_delegate.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// A tree whose lines wrap to its width: their heights are asked again when the width changes.
class WrappingTree final : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTreeView::resizeEvent(event);
    // A change of height alone wraps nothing anew. The layout is delayed, so several resizes in a
    // row can be answered by one pass over the heights.
    if (event->size().width() != event->oldSize().width()) scheduleDelayedItemsLayout();
  }
};

}  // namespace

ActivityView::ActivityView(AppModel& app, QWidget* parent)
    : QWidget(parent),
      model_(new ActivityModel(app, this)),
      list_(new WrappingTree(this)),
      pages_(new QStackedWidget(this)),
      clear_(new QPushButton(QStringLiteral("Clear"), this)) {
  setObjectName(QStringLiteral("activity"));
  setWindowTitle(QStringLiteral("Activity"));
  auto* layout = Kit::column(this, 0);

  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(Kit::margins(Space::roomy, Space::medium));
  bar->addWidget(Kit::pageTitle(*this));
  bar->addStretch(1);
  clear_->setObjectName(QStringLiteral("clear"));
  clear_->setAccessibleName(clear_->text());
  bar->addWidget(clear_);
  layout->addLayout(bar);

  // The order of the pages matters: showState picks 0 for the empty state and 1 for the list.
  pages_->addWidget(new EmptyState(QStringLiteral("No Activity Yet"), "list.bullet.rectangle",
                                   QStringLiteral("Every time a macro runs it's recorded here, with what each "
                                                  "step produced."),
                                   pages_));
  pages_->widget(0)->setObjectName(QStringLiteral("empty"));
  list_->setObjectName(QStringLiteral("runs"));
  list_->setAccessibleName(windowTitle());
  list_->setModel(model_);
  list_->setItemDelegate(new ActivityDelegate(list_));
  list_->setHeaderHidden(true);
  // Lines differ in height once they wrap; with uniform heights the tree would take one line's
  // height for them all.
  list_->setUniformRowHeights(false);
  // A click already opens or closes a run, so the tree's own double-click handling would toggle it
  // a further time.
  list_->setExpandsOnDoubleClick(false);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  pages_->addWidget(list_);
  layout->addWidget(pages_, 1);

  // A click anywhere on a run's row opens or closes it; the arrow does too.
  connect(list_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    // Only a run's row has no parent; a click on a line beneath it changes nothing.
    if (!index.parent().isValid()) list_->setExpanded(index, !list_->isExpanded(index));
  });
  auto* copy = new QAction(QStringLiteral("Copy"), list_);
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut works only while the list itself has the focus, so it leaves copying in other
  // widgets alone.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, &ActivityView::copyCurrent);
  list_->addAction(copy);

  connect(clear_, &QPushButton::clicked, this, [this] { model_->clear(); });
  connect(model_, &QAbstractItemModel::rowsInserted, this, &ActivityView::showState);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &ActivityView::showState);
  connect(model_, &QAbstractItemModel::modelReset, this, &ActivityView::showState);
  // The signals report later changes only, so the first state is set by hand.
  showState();
}

void ActivityView::showState() {
  const bool empty = model_->isEmpty();
  pages_->setCurrentIndex(empty ? 0 : 1);
  clear_->setEnabled(!empty);
}

void ActivityView::copyCurrent() {
  const QModelIndex current = list_->currentIndex();
  // With no current line the clipboard keeps what it holds.
  if (current.isValid()) QGuiApplication::clipboard()->setText(current.data().toString());
}

}  // namespace brindlet
