/*
 * Suspends the computer, turns the display off and keeps the computer awake for a period.
 * keepAwake(), stopKeepingAwake() and periodEnded() share hold_, and each waits for a Turn before
 * touching it. With the turn taken, release() lets go of the old hold, and keepAwake() then builds
 * a new one and starts its timer, which leads to periodEnded() with that hold's number. suspend()
 * and displayOff() don't touch the hold and take no turn.
 */
#include "linux/logind_power_control.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/this_coro.hpp>
#include <exception>
#include <utility>

#include "base/app_info.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* logindPath = "/org/freedesktop/login1";
constexpr const char* manager = "org.freedesktop.login1.Manager";
constexpr const char* screenSaver = "org.freedesktop.ScreenSaver";
constexpr const char* screenSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* reason = "A macro keeps the computer awake";

}  // namespace

// Owns the turn and gives it back when destroyed, also when the coroutine ends by an exception. A
// moved-from Turn has a null owner, so the turn is given back once. The plain pointer doesn't keep
// the owner alive: callers declare `self` before the turn, so that it is destroyed after it.
class LogindPowerControl::Turn {
 public:
  explicit Turn(LogindPowerControl* owner) : owner_(owner) {}
  Turn(Turn&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
  Turn& operator=(Turn&&) = delete;
  ~Turn() {
    if (owner_ != nullptr) owner_->giveTurnBack();
  }

 private:
  LogindPowerControl* owner_;
};

std::shared_ptr<LogindPowerControl> LogindPowerControl::make(std::shared_ptr<LazyBusClient> system,
                                                             std::shared_ptr<LazyBusClient> session,
                                                             DisplayOff displayOff) {
  return std::shared_ptr<LogindPowerControl>(
      new LogindPowerControl(std::move(system), std::move(session), std::move(displayOff)));
}

// A free turn is taken without waiting. Otherwise a completer is queued under the mutex and the
// wait happens outside it, so the mutex isn't held across a co_await.
asio::awaitable<LogindPowerControl::Turn> LogindPowerControl::takeTurn() {
  std::optional<OneShot<bool>> wait;
  {
    std::lock_guard lock(mutex_);
    if (busy_) {
      wait.emplace(makeOneShot(false));
      waiting_.push_back(std::move(wait->completer));
    } else {
      busy_ = true;
    }
  }
  // The turn passes straight from the one giving it back to the first in line.
  if (wait) co_await std::move(wait->value);
  co_return Turn(this);
}

// busy_ stays true while someone is waiting, so a newcomer can't slip in ahead. If A gives the
// turn back while B waits, B is taken off the queue and completed, and a C that arrives in between
// queues behind it.
void LogindPowerControl::giveTurnBack() {
  std::unique_lock lock(mutex_);
  if (waiting_.empty()) {
    busy_ = false;
    return;
  }
  OneShotCompleter<bool> next = std::move(waiting_.front());
  waiting_.pop_front();
  // Unlocked before completing, so whatever the completion resumes can take the mutex itself.
  lock.unlock();
  next.complete(true);
}

asio::awaitable<void> LogindPowerControl::suspend() {
  std::shared_ptr<BusClient> bus = co_await system_->get();
  try {
    // The argument is logind's interactive flag; with 0 the user isn't prompted for authorization.
    auto call = bus->call(logind, logindPath, manager, "Suspend",
                          [](sd_bus_message* message) { return sd_bus_message_append(message, "b", 0); });
    co_await std::move(call);
  } catch (const BusCallError& error) {
    throw BrindletError::message("Couldn't do that: " + error.reason());
  }
}

asio::awaitable<void> LogindPowerControl::displayOff() {
  if (!displayOff_) {
    throw BrindletError::message("This desktop can't turn the display off.");
  }
  displayOff_();
  co_return;
}

asio::awaitable<void> LogindPowerControl::keepAwake(std::chrono::seconds period) {
  const auto self = shared_from_this();
  const Turn turn = co_await takeTurn();
  // The old hold goes before the new one is asked for, so when a step below throws, nothing is
  // held any more.
  co_await release();

  std::shared_ptr<BusClient> system = co_await system_->get();
  Hold hold{.number = ++holds_};
  try {
    const std::string who(AppInfo::name);
    auto inhibit = system->call(logind, logindPath, manager, "Inhibit", [who](sd_bus_message* message) {
      return sd_bus_message_append(message, "ssss", "sleep:idle", who.c_str(), reason, "block");
    });
    const BusValue::List reply = co_await std::move(inhibit);
    // The lock comes back as a file descriptor. An empty reply, a value of another type or a
    // closed descriptor counts as a failure.
    const auto* lock = reply.empty() ? nullptr : std::get_if<std::shared_ptr<UniqueFd>>(&reply.front().value);
    if (lock == nullptr || !*lock || !(*lock)->isOpen()) {
      throw BusCallError(BrindletError::message("no lock came back"), "logind gave no lock");
    }
    hold.inhibitor = *lock;
  } catch (const BusCallError& error) {
    throw BrindletError::message("Couldn't keep the computer awake: " + error.reason());
  }

  // The display's screen saver is asked too where the desktop has one.
  try {
    // A failure from here on is swallowed: without a cookie the hold rests on the logind inhibitor
    // alone, and release() skips UnInhibit.
    hold.session = co_await session_->get();
    const std::string who(AppInfo::name);
    auto inhibit = hold.session->call(screenSaver, screenSaverPath, screenSaver, "Inhibit",
                                      [who](sd_bus_message* message) {
                                        return sd_bus_message_append(message, "ss", who.c_str(), reason);
                                      });
    const BusValue::List reply = co_await std::move(inhibit);
    if (!reply.empty() && reply.front().integer()) hold.cookie = static_cast<std::uint32_t>(*reply.front().integer());
  } catch (const std::exception&) {
  }

  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  hold.timer = std::make_shared<asio::steady_timer>(executor, period);
  // The weak pointer lets this object go away while a period runs. cancel() in release() ends a
  // pending wait with an error, which stops here; a wait that had already expired still gets
  // through, and periodEnded() sorts it out by number.
  hold.timer->async_wait([weak = weak_from_this(), number = hold.number, executor](std::error_code error) {
    const auto owner = weak.lock();
    if (error || !owner) return;
    asio::co_spawn(executor, owner->periodEnded(number), asio::detached);
  });
  hold_ = std::move(hold);
}

asio::awaitable<void> LogindPowerControl::stopKeepingAwake() {
  const auto self = shared_from_this();
  const Turn turn = co_await takeTurn();
  co_await release();
}

asio::awaitable<void> LogindPowerControl::periodEnded(std::uint64_t number) {
  const auto self = shared_from_this();
  const Turn turn = co_await takeTurn();
  // Say hold 1's timer expires while keepAwake() has the turn and stores hold 2: periodEnded(1)
  // then gets its turn, finds number 2 and leaves it alone.
  if (hold_ && hold_->number == number) co_await release();
}

asio::awaitable<void> LogindPowerControl::release() {
  if (!hold_) co_return;
  Hold hold = std::move(*hold_);
  // Emptied before the await below, so hold_ is clear whether or not UnInhibit succeeds.
  hold_.reset();
  hold.timer->cancel();
  // Dropped before the screen saver is asked, so a slow or failing UnInhibit doesn't prolong the
  // logind lock.
  hold.inhibitor.reset();
  if (!hold.cookie || !hold.session) co_return;
  try {
    auto uninhibit = hold.session->call(screenSaver, screenSaverPath, screenSaver, "UnInhibit",
                                        [cookie = *hold.cookie](sd_bus_message* message) {
                                          return sd_bus_message_append(message, "u", cookie);
                                        });
    co_await std::move(uninhibit);
  } catch (const std::exception&) {
    // A screen saver that has gone away holds nothing any more.
  }
}

}  // namespace brindlet
