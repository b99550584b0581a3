/*
 * An event filter, owned by the widget as its child, reruns a callback on the widget's palette and
 * style changes. Under `atOnce` it runs inside the event; under `onceAllAreTold` the first change
 * queues one run and later ones add none until it starts.
 */
#include "gui/kit/palette_follower.h"

#include <QEvent>
#include <QWidget>

namespace brindlet::Kit {

PaletteFollower& PaletteFollower::follow(QWidget& widget, const QString& role, std::function<void()> apply,
                                         Timing timing) {
  // The role is the follower's object name. Deleting the earlier follower also drops a run it has
  // queued; deleting null does nothing.
  delete widget.findChild<PaletteFollower*>(role, Qt::FindDirectChildrenOnly);
  auto* follower = new PaletteFollower(widget, role, std::move(apply), timing);
  follower->apply();
  return *follower;
}

PaletteFollower::PaletteFollower(QWidget& widget, const QString& role, std::function<void()> apply, Timing timing)
    : QObject(&widget), apply_(std::move(apply)), timing_(timing) {
  setObjectName(role);
  widget.installEventFilter(this);
}

void PaletteFollower::apply() {
  if (applying_) return;
  applying_ = true;
  apply_();
  applying_ = false;
}

void PaletteFollower::changed() {
  if (applying_ || queued_) return;
  if (timing_ == Timing::atOnce) return apply();
  queued_ = true;
  // Dropped with the follower when the widget goes first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        queued_ = false;
        apply();
      },
      Qt::QueuedConnection);
}

bool PaletteFollower::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      changed();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace brindlet::Kit
