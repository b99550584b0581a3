// The global variables and the running named timers: what the views change of them goes to
// their stores; what the stores hold comes back as published state, with the countdown of the
// soonest timer.
#include <algorithm>
#include <chrono>

#include "core/app_model.h"
#include "stores/timer_text.h"

namespace brindlet {

void AppModel::stopTimer(const std::string& name) {
  spawn("stop the timer", [](std::shared_ptr<TimerCenter> timers, std::string name) -> asio::awaitable<void> {
    co_await timers->stop(std::move(name));
  }(services_.engine.timers, name));
}

void AppModel::setGlobal(const std::string& name, Value value) {
  spawn("set the variable", [](std::shared_ptr<GlobalStore> globals, std::string name, Value value) -> asio::awaitable<void> {
    co_await globals->set(std::move(name), std::move(value));
  }(services_.engine.globals, name, std::move(value)));
}

void AppModel::removeGlobal(const std::string& name) {
  spawn("remove the variable", [](std::shared_ptr<GlobalStore> globals, std::string name) -> asio::awaitable<void> {
    co_await globals->remove(std::move(name));
  }(services_.engine.globals, name));
}

void AppModel::showTimers(std::vector<RunningTimer> timers) {
  timers_ = std::move(timers);
  Q_EMIT timersChanged();
  refreshCountdown();
  if (timers_.empty()) {
    countdownTick_.stop();
  } else if (!countdownTick_.isActive()) {
    countdownTick_.start();
  }
}

void AppModel::refreshCountdown() {
  std::optional<std::string> text;
  if (!timers_.empty()) {
    const double left = std::chrono::duration<double>(timers_.front().endsAt - services_.now()).count();
    text = TimerText::shortText(std::max(left, 0.0));
  }
  if (text != timerCountdown_) {
    timerCountdown_ = std::move(text);
    Q_EMIT timerCountdownChanged();
  }
}

}  // namespace brindlet
