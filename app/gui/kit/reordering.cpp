#include "gui/kit/reordering.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <algorithm>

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

}  // namespace brindlet::Reordering
