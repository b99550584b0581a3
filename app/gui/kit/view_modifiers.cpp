/*
 * Adds behaviour to an existing widget through event filters, without subclassing it. Each
 * function makes a filter object whose parent is the view, so the filter lives as long as the view
 * and needs no other owner.
 */
#include "gui/kit/view_modifiers.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace brindlet {

namespace {

constexpr int refocusAfterMs = 80;

class ClickToggles final : public QObject {
 public:
  ClickToggles(QWidget& view, std::function<void()> toggle) : QObject(&view), toggle_(std::move(toggle)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      toggle_();
      // Ends the release here, so the view's own mouseReleaseEvent does not run for a left click.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> toggle_;
};

class FocusOnShow final : public QObject {
 public:
  explicit FocusOnShow(QWidget& view) : QObject(&view) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      QPointer<QWidget> view = static_cast<QWidget*>(watched);
      view->setFocus(Qt::PopupFocusReason);
      // The view may be destroyed within the 80 ms. As the timer's context object it then cancels
      // the call, and the QPointer would read as null.
      QTimer::singleShot(refocusAfterMs, view, [view] {
        if (view) view->setFocus(Qt::PopupFocusReason);
      });
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void opensOnClick(QWidget& view, std::function<void()> toggle) {
  view.setCursor(Qt::PointingHandCursor);
  view.installEventFilter(new ClickToggles(view, std::move(toggle)));
}

void focusOnAppear(QWidget& view) { view.installEventFilter(new FocusOnShow(view)); }

}  // namespace brindlet
