#pragma once
// The named timers that run now, soonest first, as the timer centre last reported them, and the
// countdown of the soonest one, ticking once a second while any runs. Every property has its
// own change signal.
//
// It lives on the main thread, beside the application object that owns it; stopping a timer
// goes to the timer centre, and what it holds comes back through the owner (show).
#include <QObject>
#include <QTimer>

#include <asio/any_io_executor.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stores/running_timer.h"
#include "stores/timer_center.h"

namespace brindlet {

class RunningTimers final : public QObject {
  Q_OBJECT

 public:
  // `now` is the application's clock.
  RunningTimers(asio::any_io_executor mainThread, std::shared_ptr<TimerCenter> center,
                std::function<Timestamp()> now, QObject* parent = nullptr);

  const std::vector<RunningTimer>& running() const { return running_; }
  // The soonest timer's time left, short; nothing while none runs.
  const std::optional<std::string>& countdown() const { return countdown_; }
  // What the timer centre reports.
  void show(std::vector<RunningTimer> running);
  void stop(const std::string& name);

 Q_SIGNALS:
  void runningChanged();
  void countdownChanged();

 private:
  void refreshCountdown();

  asio::any_io_executor main_;
  std::shared_ptr<TimerCenter> center_;
  std::function<Timestamp()> now_;
  std::vector<RunningTimer> running_;
  std::optional<std::string> countdown_;
  QTimer tick_;
};

}  // namespace brindlet
