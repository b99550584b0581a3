/*
 * Keeps one list of views with their refresh callbacks and calls back the visible ones once a
 * second from a single timer. `watch` adds an entry; from then on the view's show, hide and
 * destruction each lead to `follow`, which starts or stops the timer to match. Both free functions
 * go through one ticker, a child of the application object.
 */
#include "gui/kit/relative_times.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace brindlet::Kit {

namespace {

class Ticker final : public QObject {
 public:
  explicit Ticker(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
      // A refresh may ask for another view; walk a copy.
      const std::vector<Watched> watched = watched_;
      // The copy's pointers still go null when a refresh destroys a view, so that view is skipped
      // later in the same walk.
      for (const Watched& one : watched) {
        if (one.view && one.view->isVisible()) one.refresh();
      }
    });
  }

  void watch(QWidget& view, std::function<void()> refresh) {
    watched_.push_back({&view, std::move(refresh)});
    view.installEventFilter(this);
    connect(&view, &QObject::destroyed, this, [this](QObject* gone) {
      // Qt clears a view's QPointers before it emits `destroyed`, so the null test is what finds
      // its entry.
      std::erase_if(watched_, [gone](const Watched& one) { return one.view == gone || one.view.isNull(); });
      follow();
    });
    follow();
  }

  bool ticking() const { return timer_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) follow();
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Watched {
    QPointer<QWidget> view;
    std::function<void()> refresh;
  };

  // Runs while a watched view is shown.
  void follow() {
    const bool shown = std::any_of(watched_.begin(), watched_.end(),
                                   [](const Watched& one) { return one.view && one.view->isVisible(); });
    // Starting a running timer would begin its second anew, so a view shown after 0.9 s would put
    // off the others' refresh.
    if (shown && !timer_.isActive()) timer_.start();
    if (!shown) timer_.stop();
  }

  QTimer timer_;
  std::vector<Watched> watched_;
};

// The application's one ticker, made with it and gone with it.
Ticker& ticker() {
  static QPointer<Ticker> made;
  if (!made) made = new Ticker(QCoreApplication::instance());
  return *made;
}

}  // namespace

void refreshWhileShown(QWidget& view, std::function<void()> refresh) { ticker().watch(view, std::move(refresh)); }

bool relativeTimesTicking() { return ticker().ticking(); }

}  // namespace brindlet::Kit
