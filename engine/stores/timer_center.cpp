/*
 * Keeps running timers by key, hands the list to a file on each change and reports timers that run
 * out. The public operations run on the service's strand, as do schedule, finish and changed, so
 * they share timers_, tasks_ and the callbacks without a lock. Each scheduled timer has a task in
 * which waitFor sleeps until the end and then calls finish. No task exists until setOnFinish is
 * first called; timers restored or started earlier get theirs then.
 */
#include "stores/timer_center.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "async/sleep.h"
#include "base/brindlet_error.h"
#include "stores/json_file.h"
#include "stores/time_unit.h"
#include "text/text.h"

namespace brindlet {

namespace {

// In seconds. waitFor reads the clock again after at most this long a sleep, so a system clock
// that was changed during a long wait is noticed.
constexpr double longestSleep = 3600;

// The four members must be present and be strings, and both times must parse; other members are
// ignored. The names must match those encodeTimer writes.
std::optional<RunningTimer> decodeTimer(const Value& object) {
  const Value* name = object.find("name");
  const Value* startedAt = object.find("startedAt");
  const Value* endsAt = object.find("endsAt");
  const Value* startedBy = object.find("startedBy");
  if (!name || !name->isString() || !startedAt || !startedAt->isString() || !endsAt ||
      !endsAt->isString() || !startedBy || !startedBy->isString()) {
    return std::nullopt;
  }
  std::optional<Timestamp> start = parseIso8601(*startedAt->stringPayload());
  std::optional<Timestamp> end = parseIso8601(*endsAt->stringPayload());
  if (!start || !end) return std::nullopt;
  return RunningTimer{*name->stringPayload(), *start, *end, *startedBy->stringPayload()};
}

std::optional<std::vector<RunningTimer>> decodeTimers(const Value& file) {
  const Value::List* items = file.listPayload();
  if (!items) return std::nullopt;
  std::vector<RunningTimer> timers;
  for (const Value& item : *items) {
    std::optional<RunningTimer> timer = decodeTimer(item);
    // One unusable entry rejects the whole list, whereas an empty list is a valid result.
    if (!timer) return std::nullopt;
    timers.push_back(std::move(*timer));
  }
  return timers;
}

Value encodeTimer(const RunningTimer& timer) {
  return Value::dict({{"name", timer.name},
                      {"startedAt", iso8601String(timer.startedAt)},
                      {"endsAt", iso8601String(timer.endsAt)},
                      {"startedBy", timer.startedBy}});
}

// Halves away from zero, as std::round does.
double roundedTo(double x, double step) { return std::round(x / step) * step; }

}  // namespace

TimerCenter::Clock TimerCenter::Clock::system() {
  return {[] { return std::chrono::system_clock::now(); }, sleepFor};
}

std::shared_ptr<TimerCenter> TimerCenter::make(asio::any_io_executor executor,
                                               std::optional<SavedFile> file, Clock clock) {
  // The operations call shared_from_this, which works only on an object owned by a shared_ptr.
  return std::make_shared<TimerCenter>(Passkey{}, std::move(executor), std::move(file),
                                       std::move(clock));
}

TimerCenter::TimerCenter(Passkey, asio::any_io_executor executor, std::optional<SavedFile> file, Clock clock)
    : SerialService(std::move(executor)), file_(std::move(file)), clock_(std::move(clock)) {
  if (!file_) return;
  std::optional<std::vector<RunningTimer>> restored =
      JsonFile::load(*file_, "its running timers", decodeTimers);
  if (!restored) return;
  for (RunningTimer& timer : *restored) {
    // Made before the timer is moved from. The key comes from the name, not from the file, and of
    // entries that share a key the last one stays. Timers already past their end are kept too and
    // finish once scheduled.
    std::string key = RunningTimer::key(timer.name);
    timers_.insert_or_assign(std::move(key), std::move(timer));
  }
}

asio::awaitable<void> TimerCenter::setOnFinish(FinishCallback callback) {
  return onStrand(shared_from_this(), [callback = std::move(callback)](TimerCenter& center) mutable {
    center.onFinish_ = std::move(callback);
    // A later call just swaps the callback. Tasks already waiting go on, and finish uses whichever
    // callback is set when they end.
    if (center.started_) return;
    center.started_ = true;
    // The keys are copied so that the loop holds no iterator into timers_ while tasks are being
    // started.
    std::vector<std::string> keys;
    for (const auto& entry : center.timers_) keys.push_back(entry.first);
    for (const std::string& key : keys) center.schedule(key);
  });
}

asio::awaitable<void> TimerCenter::setOnChange(ChangeCallback callback) {
  return onStrand(shared_from_this(), [callback = std::move(callback)](TimerCenter& center) mutable {
    center.onChange_ = std::move(callback);
  });
}

asio::awaitable<std::vector<RunningTimer>> TimerCenter::all() {
  return onStrand(shared_from_this(), [](TimerCenter& center) { return center.sorted(); });
}

asio::awaitable<std::optional<RunningTimer>> TimerCenter::timer(std::string name) {
  return onStrand(shared_from_this(), [name = std::move(name)](TimerCenter& center) -> std::optional<RunningTimer> {
    auto found = center.timers_.find(RunningTimer::key(name));
    if (found == center.timers_.end()) return std::nullopt;
    return found->second;
  });
}

asio::awaitable<RunningTimer> TimerCenter::start(std::string name, double seconds,
                                                 std::string startedBy, Timestamp now) {
  return onStrand(shared_from_this(), [name = std::move(name), seconds,
                                        startedBy = std::move(startedBy), now](TimerCenter& center) {
    const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(name);
    if (trimmed.empty()) throw BrindletError::message("A timer needs a name");
    // NaN would pass both comparisons, hence isfinite. The check also comes before the conversion
    // below, which a huge value could overflow.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > longest) {
      throw BrindletError::message("A timer must run for more than no time and at most a week");
    }
    const auto length = std::chrono::duration_cast<Timestamp::duration>(
        std::chrono::duration<double>(seconds));
    RunningTimer timer{std::string(trimmed), now, now + length, startedBy};
    const std::string key = RunningTimer::key(trimmed);
    // Starting a name again replaces its timer: "Tea" and " tea " share a key. schedule then
    // cancels the wait of the one replaced.
    center.timers_.insert_or_assign(key, timer);
    center.changed();
    if (center.started_) center.schedule(key);
    return timer;
  });
}

asio::awaitable<std::optional<RunningTimer>> TimerCenter::stop(std::string name) {
  return onStrand(shared_from_this(), [name = std::move(name)](TimerCenter& center) -> std::optional<RunningTimer> {
    auto found = center.timers_.find(RunningTimer::key(name));
    if (found == center.timers_.end()) return std::nullopt;
    RunningTimer stopped = std::move(found->second);
    center.timers_.erase(found);
    // Cancelled as well as erased, so the task doesn't sleep on for a timer that is gone.
    if (auto task = center.tasks_.find(stopped.id()); task != center.tasks_.end()) {
      task->second.cancel();
      center.tasks_.erase(task);
    }
    center.changed();
    return stopped;
  });
}

void TimerCenter::schedule(const std::string& key) {
  assertOnStrand();
  if (auto task = tasks_.find(key); task != tasks_.end()) task->second.cancel();
  auto timer = timers_.find(key);
  if (timer == timers_.end()) return;
  // The task gets a copy of the timer, which finish compares with the current one, and a
  // shared_ptr that keeps the center alive while it waits.
  Task<void> waiting = spawn(strand(), [center = shared_from_this(), copy = timer->second](
                                          CancellationToken token) {
    return waitFor(center, copy, std::move(token));
  });
  tasks_.insert_or_assign(key, std::move(waiting));
}

// With 9000 seconds left and a steady clock it sleeps 3600, 3600 and 1800, then finishes. The time
// left is worked out afresh on each round, so waking early just means another short sleep, and a
// timer already past its end finishes without any.
asio::awaitable<void> TimerCenter::waitFor(std::shared_ptr<TimerCenter> center, RunningTimer timer,
                                           CancellationToken token) {
  for (;;) {
    const double left = secondsBetween(center->clock_.now(), timer.endsAt);
    if (left <= 0) {
      center->finish(timer);
      co_return;
    }
    const auto nap = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(std::min(left, longestSleep)));
    // A cancelled sleep throws, ending the task without touching the center.
    co_await center->clock_.sleep(nap, token);
  }
}

void TimerCenter::finish(const RunningTimer& timer) {
  assertOnStrand();
  const std::string key = timer.id();
  auto current = timers_.find(key);
  // The whole timer is compared, not just its key: if "Tea" was started again, a wait for the
  // earlier one finds other times here and must not end the new one.
  if (current == timers_.end() || !(current->second == timer)) return;
  timers_.erase(current);
  tasks_.erase(key);
  // The list without this timer is saved and announced before onFinish_ hears of the end, and also
  // when no onFinish_ is set.
  changed();

  const Timestamp now = clock_.now();
  // Never negative, even if the clock was set back. Under 2 seconds is reported as 0, so 1.9 gives
  // 0 and 2.4 gives 2.
  const double lateness = std::max(0.0, secondsBetween(timer.endsAt, now));
  if (!onFinish_) return;
  // The wording uses the length to the nearest thousandth: 299.9999999 becomes 300 and reads "5
  // minutes" instead of a long fraction. "seconds" is rounded to a whole number, so a timer of 1.5
  // seconds gives 2 there.
  const double length = timer.length();
  Value::Dict payload{{"timer", Value(timer.name)},
                      {"duration", Value(describeDuration(roundedTo(length, 0.001)))},
                      {"seconds", Value(std::round(length))},
                      {"startedBy", Value(timer.startedBy)},
                      {"lateBySeconds", Value(lateness < 2 ? 0.0 : std::round(lateness))}};
  onFinish_(TriggerEvent(std::string(eventType), std::move(payload), now));
}

// To be called after each change to timers_. It passes on the whole list, so when the last timer
// goes an empty list is saved. onChange_ runs on the strand, and other operations wait until it
// returns.
void TimerCenter::changed() {
  assertOnStrand();
  std::vector<RunningTimer> timers = sorted();
  if (file_) {
    Value::List items;
    for (const RunningTimer& timer : timers) items.push_back(encodeTimer(timer));
    file_->save(json::write(Value(std::move(items)), {.pretty = true, .escapeSlashes = true}));
  }
  if (onChange_) onChange_(timers);
}

std::vector<RunningTimer> TimerCenter::sorted() const {
  std::vector<RunningTimer> timers;
  timers.reserve(timers_.size());
  for (const auto& entry : timers_) timers.push_back(entry.second);
  std::stable_sort(timers.begin(), timers.end(), [](const RunningTimer& a, const RunningTimer& b) {
    // Soonest end first; timers that end at the same moment go by name.
    if (a.endsAt != b.endsAt) return a.endsAt < b.endsAt;
    return text::canonicalCompare(a.name, b.name) < 0;
  });
  return timers;
}

}  // namespace brindlet
