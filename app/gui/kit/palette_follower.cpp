#include "gui/kit/palette_follower.h"

#include <QEvent>
#include <QWidget>

namespace brindlet::Kit {

PaletteFollower& PaletteFollower::follow(QWidget& widget, const QString& role, std::function<void()> apply) {
  delete widget.findChild<PaletteFollower*>(role, Qt::FindDirectChildrenOnly);
  auto* follower = new PaletteFollower(widget, role, std::move(apply));
  follower->apply();
  return *follower;
}

PaletteFollower::PaletteFollower(QWidget& widget, const QString& role, std::function<void()> apply)
    : QObject(&widget), apply_(std::move(apply)) {
  setObjectName(role);
  widget.installEventFilter(this);
}

void PaletteFollower::apply() {
  if (applying_) return;
  applying_ = true;
  apply_();
  applying_ = false;
}

bool PaletteFollower::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      apply();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace brindlet::Kit
