/*
 * An event filter, owned by the dialog as its child, watches the dialog and, from its show to its
 * hide, the top-level window of its parent. Each show looks that window up afresh. When the window
 * is or becomes active while the dialog is visible, the dialog is raised and activated.
 */
#include "gui/kit/keyboard_to_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace brindlet::Kit {

namespace {

class KeyboardToDialog final : public QObject {
 public:
  explicit KeyboardToDialog(QDialog& dialog) : QObject(&dialog), dialog_(dialog) { dialog.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_) {
      if (event->type() == QEvent::Show) watchBlocked();
      if (event->type() == QEvent::Hide) letGo();
    } else if (watched == blocked_ && event->type() == QEvent::WindowActivate && dialog_.isVisible()) {
      takeKeyboard();
    }
    return false;
  }

 private:
  void watchBlocked() {
    letGo();
    QWidget* parent = dialog_.parentWidget();
    if (parent == nullptr) return;
    blocked_ = parent->window();
    blocked_->installEventFilter(this);
    if (QApplication::activeWindow() == blocked_) takeKeyboard();
  }

  void letGo() {
    // The pointer is null once the window is destroyed, so nothing is called on it.
    if (blocked_) blocked_->removeEventFilter(this);
    blocked_ = nullptr;
  }

  void takeKeyboard() {
    dialog_.raise();
    dialog_.activateWindow();
  }

  QDialog& dialog_;
  QPointer<QWidget> blocked_;
};

}  // namespace

void takeKeyboardFromBlockedWindow(QDialog& dialog) { new KeyboardToDialog(dialog); }

}  // namespace brindlet::Kit
