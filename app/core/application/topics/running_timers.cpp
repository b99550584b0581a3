/*
 * Turns the timer centre's reports into a list and a countdown text for the views. A report comes
 * in through show, which replaces the list and starts or stops the tick; the report and each tick
 * work the text out anew from the first timer's end and the clock. Stopping a timer only asks the
 * centre, so the list here stays as it is until the next show.
 */
#include "core/application/topics/running_timers.h"

#include <algorithm>
#include <chrono>

#include "core/detached_task.h"
#include "stores/timer_text.h"

namespace brindlet {

RunningTimers::RunningTimers(asio::any_io_executor mainThread, std::shared_ptr<TimerCenter> center,
                             std::function<Timestamp()> now, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), center_(std::move(center)), now_(std::move(now)) {
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &RunningTimers::refreshCountdown);
}

void RunningTimers::stop(const std::string& name) {
  // The lambda captures nothing: the centre and the name are parameters, which the coroutine's
  // frame keeps, while captures would be gone with the temporary lambda after this statement.
  startDetached(main_, "stop the timer", [](std::shared_ptr<TimerCenter> timers, std::string name) -> asio::awaitable<void> {
    co_await timers->stop(std::move(name));
  }(center_, name));
}

void RunningTimers::show(std::vector<RunningTimer> running) {
  running_ = std::move(running);
  Q_EMIT runningChanged();
  refreshCountdown();
  if (running_.empty()) {
    tick_.stop();
  } else if (!tick_.isActive()) {
    // Starting a QTimer that is active restarts its interval, so reports in quick succession would
    // keep putting the tick off.
    tick_.start();
  }
}

void RunningTimers::refreshCountdown() {
  std::optional<std::string> text;
  if (!running_.empty()) {
    const double left = std::chrono::duration<double>(running_.front().endsAt - now_()).count();
    // A timer already past its end, say by 0.4 seconds, gives -0.4 and is shown as 0 until the
    // next report removes it.
    text = TimerText::shortText(std::max(left, 0.0));
  }
  if (text != countdown_) {
    countdown_ = std::move(text);
    Q_EMIT countdownChanged();
  }
}

}  // namespace brindlet
