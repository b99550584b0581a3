#include "gui/dialogs/orderly_quit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace brindlet {

namespace {

constexpr const char* closesAtTheQuitProperty = "brindletClosesAtTheQuit";

// Every step's dialog still open ends, as cancelled; its run awaits the answer, which then says so.
void closeStepsDialogs() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog != nullptr && dialog->isVisible() && dialog->property(closesAtTheQuitProperty).toBool()) {
      dialog->reject();
    }
  }
}

}  // namespace

OrderlyQuit::OrderlyQuit(std::function<void()> saves) : saves_(std::move(saves)) {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(this);
  connect(application, &QCoreApplication::aboutToQuit, this, &OrderlyQuit::now);
}

OrderlyQuit::~OrderlyQuit() { QCoreApplication::instance()->removeEventFilter(this); }

void OrderlyQuit::closesAtTheQuit(QDialog& dialog) { dialog.setProperty(closesAtTheQuitProperty, true); }

void OrderlyQuit::now() {
  if (!saves_) return;
  closeStepsDialogs();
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
