#pragma once
// The bridge between the program's asio services and the application's main thread, which runs
// the Qt event loop: an asio executor whose work is posted to that loop. Coroutines spawned on
// it run on the main thread; the services' callbacks reach the application object through it.
// Timers and other I/O objects made on it are served by the asio context it names, and
// complete on the main thread.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <asio/execution.hpp>
#include <asio/execution_context.hpp>
#include <memory>
#include <utility>

namespace brindlet {

class MainThreadExecutor {
 public:
  // `target` lives on the main thread; work posted once it is gone is dropped.
  MainThreadExecutor(QObject* target, asio::execution_context& context) noexcept
      : target_(target), context_(&context) {}

  asio::execution_context& query(asio::execution::context_t) const noexcept { return *context_; }
  static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
    return asio::execution::blocking.never;
  }
  MainThreadExecutor require(asio::execution::blocking_t::never_t) const noexcept { return *this; }

  // On the main thread: runs now the work posted through executors of this target that waits
  // there, and nothing else of the thread's (no window's event); work posted meanwhile waits.
  void runWaiting() const {
    if (QObject* target = target_.data()) QCoreApplication::sendPostedEvents(target, QEvent::MetaCall);
  }

  template <class Function>
  void execute(Function function) const {
    auto work = std::make_shared<Function>(std::move(function));
    if (QObject* target = target_.data()) {
      QMetaObject::invokeMethod(target, [work] { (*work)(); }, Qt::QueuedConnection);
    }
  }

  friend bool operator==(const MainThreadExecutor& a, const MainThreadExecutor& b) noexcept {
    return a.target_.data() == b.target_.data() && a.context_ == b.context_;
  }
  friend bool operator!=(const MainThreadExecutor& a, const MainThreadExecutor& b) noexcept {
    return !(a == b);
  }

 private:
  QPointer<QObject> target_;
  asio::execution_context* context_;
};

}  // namespace brindlet
