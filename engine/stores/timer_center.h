#pragma once
// Named timers: the one service that owns the running countdowns. It validates and starts them,
// waits for each to run out (through system sleep), keeps them in "timers.json" so they survive
// a restart, fires a "timer" event when one runs out, and tells one listener about every change.
//
// A serialised service: its state is touched only on its own strand, and callers await its
// operations from any executor. Made shared: a scheduled timer's waiting task keeps the center
// alive. Nothing is scheduled before the first setOnFinish.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/cancellation.h"
#include "async/serial_service.h"
#include "async/task.h"
#include "model/run_record.h"
#include "stores/file_saver.h"
#include "stores/running_timer.h"

namespace brindlet {

class TimerCenter : public SerialService, public std::enable_shared_from_this<TimerCenter> {
 public:
  // Both callbacks run inside the center's operation: they must hand their argument on and
  // never wait for the center.
  using FinishCallback = std::function<void(const TriggerEvent& event)>;
  using ChangeCallback = std::function<void(const std::vector<RunningTimer>& timers)>;

  // The wall clock that timers end by, and a sleep that keeps counting while the computer is
  // suspended and throws CancelledError when its token is cancelled.
  struct Clock {
    std::function<Timestamp()> now;
    std::function<asio::awaitable<void>(std::chrono::nanoseconds, CancellationToken)> sleep;

    static Clock system();
  };

  // The longest countdown, one week, in seconds.
  static constexpr double longest = 604800;
  static constexpr std::string_view eventType = "timer";

  // Restores the saved timers when a file is given (a file that does not read whole restores
  // none, and is set aside as JsonFile::load says); without one the center lives in memory only.
  static std::shared_ptr<TimerCenter> make(asio::any_io_executor executor,
                                           std::optional<SavedFile> file = std::nullopt,
                                           Clock clock = Clock::system());

  // Installs the finish callback; the first call starts the center, scheduling every timer.
  asio::awaitable<void> setOnFinish(FinishCallback callback);
  asio::awaitable<void> setOnChange(ChangeCallback callback);
  // Soonest end first; equal ends by name in character order.
  asio::awaitable<std::vector<RunningTimer>> all();
  asio::awaitable<std::optional<RunningTimer>> timer(std::string name);
  // Starts (or restarts) the timer of that name. Throws BrindletError::message for an empty
  // name or a length that is not above 0 and at most a week.
  asio::awaitable<RunningTimer> start(std::string name, double seconds, std::string startedBy,
                                      Timestamp now);
  // The stopped timer, which never fires; nothing when none of that name runs.
  asio::awaitable<std::optional<RunningTimer>> stop(std::string name);

 private:
  struct Passkey {};

 public:
  TimerCenter(Passkey, asio::any_io_executor executor, std::optional<SavedFile> file, Clock clock);

 private:
  static asio::awaitable<void> waitFor(std::shared_ptr<TimerCenter> center, RunningTimer timer,
                                       CancellationToken token);
  void schedule(const std::string& key);
  void finish(const RunningTimer& timer);
  void changed();
  std::vector<RunningTimer> sorted() const;

  const std::optional<SavedFile> file_;
  const Clock clock_;
  std::map<std::string, RunningTimer> timers_;  // by key
  std::map<std::string, Task<void>> tasks_;     // by key
  FinishCallback onFinish_;
  ChangeCallback onChange_;
  bool started_ = false;
};

}  // namespace brindlet
