#include "gui/dialogs/orderly_quit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace brindlet {

namespace {

// Every modal dialog ends, as cancelled; a run's awaits its answer, which then says so.
void closeDialogs() {
  while (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    if (QApplication::activeModalWidget() == modal) break;
  }
}

}  // namespace

OrderlyQuit::OrderlyQuit(std::function<void()> saves) : saves_(std::move(saves)) {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(this);
  connect(application, &QCoreApplication::aboutToQuit, this, &OrderlyQuit::now);
}

OrderlyQuit::~OrderlyQuit() { QCoreApplication::instance()->removeEventFilter(this); }

void OrderlyQuit::now() {
  if (!saves_) return;
  closeDialogs();
  std::exchange(saves_, nullptr)();
}

bool OrderlyQuit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
    now();
    // A quit once begun ends the loop even if a window refuses to close: the runs have ended.
    QCoreApplication::exit(0);
  }
  return false;
}

}  // namespace brindlet
