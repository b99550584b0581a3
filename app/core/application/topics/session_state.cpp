/*
 * Keeps the session's flags and its list of problems, and signals after each change. Pausing, the
 * guide's flag and added problems signal on every call, while dismissing and the start-up flag
 * signal only when something really changes. Only pausing goes further, to the engine.
 */
#include "core/application/topics/session_state.h"

#include <iterator>
#include <utility>

#include "core/detached_task.h"

namespace brindlet {

SessionState::SessionState(asio::any_io_executor mainThread, std::shared_ptr<Engine> engine, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), engine_(std::move(engine)) {}

void SessionState::setPaused(bool paused) {
  // The flag is set and told before the engine has taken the change; if the engine's part fails,
  // that is written to standard error and the flag stays.
  isPaused_ = paused;
  Q_EMIT isPausedChanged();
  startDetached(main_, "pause or resume the macros", [](std::shared_ptr<Engine> engine, bool paused) -> asio::awaitable<void> {
    co_await engine->setPaused(paused);
  }(engine_, paused));
}

void SessionState::addLoadError(std::string text) {
  loadErrors_.push_back(std::move(text));
  Q_EMIT loadErrorsChanged();
}

void SessionState::addRenewedLoadError(std::string text) {
  // The signal needs the text before the next line moves it away.
  Q_EMIT problemRenewed(text);
  addLoadError(std::move(text));
}

void SessionState::addLoadErrors(std::vector<std::string> texts, bool replacingShown,
                                 const std::set<std::string>& renewed) {
  for (const std::string& text : renewed) Q_EMIT problemRenewed(text);
  // Clearing comes after the renewals are told and before the new texts go in; an empty pass with
  // replacingShown leaves an empty list and still signals.
  if (replacingShown) loadErrors_.clear();
  loadErrors_.insert(loadErrors_.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  Q_EMIT loadErrorsChanged();
}

void SessionState::dismissLoadErrors() {
  if (loadErrors_.empty()) return;
  loadErrors_.clear();
  Q_EMIT loadErrorsChanged();
}

void SessionState::setStartUpGathered() {
  // The exchange sets the flag and gives its old value, so a second call ends here without a
  // signal.
  if (std::exchange(startUpGathered_, true)) return;
  Q_EMIT startUpGatheredChanged();
}

void SessionState::setShowOnboarding(bool shown) {
  showOnboarding_ = shown;
  Q_EMIT showOnboardingChanged();
}

}  // namespace brindlet
