#include "gui/kit/fill_in_reach.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace brindlet {

namespace {

// How far below the shown part the column is built ahead, in heights of the shown part.
constexpr int screensAhead = 3;

}  // namespace

FillInReach::FillInReach(QWidget& column, Column parts) : QObject(&column), column_(column), parts_(std::move(parts)) {
  column_.installEventFilter(this);
}

void FillInReach::fillSoon() {
  if (due_ || parts_.complete()) return;
  due_ = true;
  QTimer::singleShot(0, this, [this] { fill(); });
}

void FillInReach::fill() {
  due_ = false;
  if (parts_.complete() || !column_.isVisible()) return;
  QScrollArea* shown = area();
  if (shown == nullptr || !endIsInReach(*shown)) return;
  parts_.addBlock();
  // The next block waits for a later turn, after this one is laid out and drawn.
  fillSoon();
}

QScrollArea* FillInReach::area() {
  if (area_ != nullptr) return area_;
  for (QWidget* above = column_.parentWidget(); above != nullptr; above = above->parentWidget()) {
    auto* found = qobject_cast<QScrollArea*>(above);
    if (found == nullptr || !found->viewport()->isAncestorOf(&column_)) continue;
    area_ = found;
    const QScrollBar* bar = found->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { fillSoon(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { fillSoon(); });
    found->viewport()->installEventFilter(this);
    return found;
  }
  return nullptr;
}

bool FillInReach::endIsInReach(const QScrollArea& shown) const {
  const QWidget* viewport = shown.viewport();
  const int end = column_.mapTo(viewport, QPoint(0, parts_.builtEnd())).y();
  return end < viewport->height() * (1 + screensAhead);
}

bool FillInReach::eventFilter(QObject* watched, QEvent* event) {
  (void)watched;
  if (event->type() == QEvent::Show || event->type() == QEvent::Resize) fillSoon();
  return false;
}

}  // namespace brindlet
