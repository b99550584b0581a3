#include "gui/kit/reordering.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLayout>
#include <QMimeData>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <algorithm>
#include <map>

#include "gui/theme/appearance.h"

namespace brindlet::Reordering {

const QStringList& types() {
  static const QStringList accepted{QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                                    QStringLiteral("text")};
  return accepted;
}

Session::~Session() {
  if (!onEnd || QCoreApplication::instance() == nullptr) return;
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(onEnd), Qt::QueuedConnection);
}

void drag(QWidget& source, EditorState::DragItem item) {
  auto* mime = new QMimeData();
  mime->setText(QString::fromStdString(item.text));
  // Owned here rather than by the source, so that a window closed mid-drag takes nothing away
  // from under the running drag.
  auto* running = new QDrag(&source);
  running->setParent(nullptr);
  running->setMimeData(mime);
  auto* session = new Session(running);
  session->onEnd = std::move(item.onEnd);
  QPointer<QDrag> alive(running);
  running->exec(Qt::MoveAction);
  if (alive) delete alive.data();
}

namespace {

bool carriesText(const QMimeData* mime) {
  return mime != nullptr &&
         std::any_of(types().begin(), types().end(), [&](const QString& type) { return mime->hasFormat(type); });
}

}  // namespace

bool isDragEvent(const QEvent* event) {
  const QEvent::Type type = event->type();
  return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop || type == QEvent::DragLeave;
}

bool Target::handle(QEvent* event) const {
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* enter = static_cast<QDragEnterEvent*>(event);
      if (!accepts || !carriesText(enter->mimeData())) {
        enter->ignore();
        return true;
      }
      enter->setDropAction(Qt::MoveAction);
      enter->accept();
      if (entered) entered();
      return true;
    }
    case QEvent::DragMove: {
      auto* move = static_cast<QDragMoveEvent*>(event);
      if (accepts) {
        move->setDropAction(Qt::MoveAction);
        move->accept();
      } else {
        move->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!accepts) {
        drop->ignore();
        return true;
      }
      if (dropped) dropped();
      drop->setDropAction(Qt::MoveAction);
      drop->accept();
      return true;
    }
    case QEvent::DragLeave:
      return true;
    default:
      return false;
  }
}

void ease(QVariantAnimation& animation) {
  animation.setDuration(220);
  animation.setEasingCurve(QEasingCurve::OutCubic);
}

namespace {

// Shows now the views just put into the layout (Qt shows them once the posted calls come round),
// so that the layout counts them.
void showNewViews(const QLayout& layout) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (const QLayout* inner = item->layout()) showNewViews(*inner);
    QWidget* view = item->widget();
    if (view != nullptr && view->isHidden() && !view->testAttribute(Qt::WA_WState_ExplicitShowHide)) view->show();
  }
}

// Lays out every view under `root`, inner ones first, so each stands where the move put it now
// rather than once the posted calls and layout requests have come round.
void layOutNow(QWidget& root) {
  QList<QWidget*> inside = root.findChildren<QWidget*>();
  inside.prepend(&root);
  for (QWidget* view : inside) {
    if (view->isVisible() && view->layout() != nullptr) showNewViews(*view->layout());
  }
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
    if (QLayout* layout = (*it)->layout()) layout->activate();
  }
}

// Slides the view from `from` to where it stands.
void slide(QWidget& view, QPoint from) {
  auto* animation = view.findChild<QPropertyAnimation*>(QStringLiteral("liveMove"), Qt::FindDirectChildrenOnly);
  if (animation == nullptr) {
    animation = new QPropertyAnimation(&view, "pos", &view);
    animation->setObjectName(QStringLiteral("liveMove"));
    ease(*animation);
  }
  const QPoint to = view.pos();
  animation->stop();
  animation->setStartValue(from);
  animation->setEndValue(to);
  view.move(from);
  animation->start();
}

}  // namespace

void moveLive(QWidget& root, const QString& name, const std::function<void()>& move) {
  if (Theme::reduceMotion() || !root.isVisible()) return move();
  // Where each view is drawn now; one still sliding is put where its slide ends (its place,
  // unless the move changes it), before anything is drawn again.
  std::map<QWidget*, QPoint> before;
  for (QWidget* view : root.findChildren<QWidget*>(name)) {
    before.emplace(view, view->pos());
    auto* sliding = view->findChild<QPropertyAnimation*>(QStringLiteral("liveMove"), Qt::FindDirectChildrenOnly);
    if (sliding != nullptr && sliding->state() != QAbstractAnimation::Stopped) {
      sliding->stop();
      view->move(sliding->endValue().toPoint());
    }
  }
  move();
  layOutNow(root);
  for (QWidget* view : root.findChildren<QWidget*>(name)) {
    const auto was = before.find(view);
    if (was != before.end() && was->second != view->pos() && view->isVisible()) slide(*view, was->second);
  }
}

}  // namespace brindlet::Reordering
