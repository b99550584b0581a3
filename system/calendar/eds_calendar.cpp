/*
 * Answers calendar requests from a store that blocks, by running its calls on one worker thread
 * while the caller's coroutine waits. request() settles whether there is a store: it asks the bus,
 * then opens the module on that thread, and the outcome stays in state_. Reading and saving go
 * through withStore(), which carries the store's failures back as BrindletError. Changes are not
 * reported by the store; a timer calls the watcher's handler at a fixed interval instead. Showing
 * a day needs no store, only the desktop app.
 */
#include "calendar/eds_calendar.h"

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "base/program_module.h"
#include "calendar/unavailable_calendar.h"
#include "builtins/helpers/dates.h"

namespace brindlet {

namespace {

Timestamp fromSeconds(std::int64_t seconds) { return Timestamp(std::chrono::seconds(seconds)); }

// Cuts any fraction of a second towards zero: 10.9 s gives 10.
std::int64_t secondsOf(Timestamp moment) {
  return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
}

CalendarParticipant participantOf(const StoredParticipant& stored) {
  return {.name = stored.name, .isCurrentUser = stored.isCurrentUser, .isPending = stored.isPending};
}

// Takes its own copy so the texts can be moved out. An event without a uid or an organizer leaves
// that field at its default rather than filled with an empty value.
CalendarEvent eventOf(StoredEvent stored) {
  CalendarEvent event{.title = std::move(stored.title),
                      .location = std::move(stored.location),
                      .calendar = std::move(stored.calendar),
                      .url = std::move(stored.url),
                      .notes = std::move(stored.notes),
                      .start = fromSeconds(stored.start),
                      .isAllDay = stored.isAllDay};
  if (!stored.uid.empty()) event.identifier = std::move(stored.uid);
  if (stored.hasOrganizer) event.organizer = participantOf(stored.organizer);
  for (const StoredParticipant& attendee : stored.attendees) event.attendees.push_back(participantOf(attendee));
  return event;
}

// Runs `work` with the store on its thread; the module's failures become BrindletError.
template <class Work>
auto withStore(WorkerPool& thread, Work work) {
  // The callable owns `work`, which therefore outlives the caller's statement and can be run later
  // on the worker thread. Exceptions of types other than std::runtime_error pass through
  // unchanged.
  return runBlocking(thread, [work = std::move(work)]() mutable {
    try {
      return work();
    } catch (const std::runtime_error& failure) {
      throw BrindletError::message(failure.what());
    }
  });
}

// The well-known names of evolution-data-server 3's source registry and calendar factory.
constexpr const char* sourceRegistry = "org.gnome.evolution.dataserver.Sources5";
constexpr const char* calendarFactory = "org.gnome.evolution.dataserver.Calendar8";

}  // namespace

asio::awaitable<bool> calendarStoreServed(std::shared_ptr<BusClient> bus) {
  if (!bus) co_return false;
  try {
    // Both services are needed, so the first one not served settles the answer.
    for (const char* name : {sourceRegistry, calendarFactory}) {
      auto asking = bus->serves(name);
      const bool served = co_await std::move(asking);
      if (!served) co_return false;
    }
    co_return true;
  } catch (const std::exception&) {
    co_return false;
  }
}

asio::awaitable<bool> calendarStoreServedOnSessionBus() {
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  std::shared_ptr<BusClient> session;
  try {
    session = BusClient::open(SdBusConnection::Kind::session, executor);
  } catch (const std::exception&) {
  }
  // When opening the connection failed, `session` is still null, and that is answered with false.
  auto asking = calendarStoreServed(std::move(session));
  co_return co_await std::move(asking);
}

std::unique_ptr<CalendarStore> openCalendarStore() {
  try {
    auto open = reinterpret_cast<OpenCalendarStore>(
        ProgramModule::entry(calendarModuleFile, calendarStoreEntry, "calendar module"));
    // The module hands over ownership of the store. A null from its entry gives the same empty
    // pointer as a module that can't be loaded.
    return std::unique_ptr<CalendarStore>(open());
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The change handler, called every minute until the calendar goes.
struct EdsCalendar::Watching {
  explicit Watching(asio::any_io_executor executor) : timer(std::move(executor)) {}
  asio::steady_timer timer;
  std::function<void()> handler;

  static void next(const std::shared_ptr<Watching>& self) {
    self->timer.expires_after(changesEvery);
    // The wait holds only a weak pointer, so a pending timer doesn't keep a dropped watch alive.
    // The locked copy keeps the handler alive while it runs, even if it starts another watch; the
    // wait armed afterwards then ends with its timer.
    self->timer.async_wait([weak = std::weak_ptr(self)](std::error_code error) {
      const auto watching = weak.lock();
      if (error || !watching) return;
      // Nothing is compared with the store, so the handler runs even when no calendar changed.
      watching->handler();
      next(watching);
    });
  }
};

EdsCalendar::EdsCalendar() : EdsCalendar(Reach{}) {}

EdsCalendar::EdsCalendar(Reach reach) : reach_(std::move(reach)) {}

EdsCalendar::~EdsCalendar() {
  if (watching_) watching_->timer.cancel();
}

CalendarStore& EdsCalendar::store() {
  // Once opening has returned, its outcome is final: an absent store is not tried again, and later
  // calls throw the same sentence.
  if (state_ == State::unasked) {
    store_ = reach_.open();
    state_ = store_ ? State::answered : State::absent;
  }
  if (!store_) throw BrindletError::message(UnavailableCalendar::sentence());
  return *store_;
}

asio::awaitable<bool> EdsCalendar::request() {
  // After the first outcome the bus is not asked again, so a store that appears later goes
  // unnoticed by this object.
  if (state_ != State::unasked) co_return state_ == State::answered;
  auto askingTheBus = reach_.served();
  const bool served = co_await std::move(askingTheBus);
  if (!served) {
    state_ = State::absent;
    co_return false;
  }
  // Two requests may both get this far while the state is unasked; the single thread runs them in
  // turn, and the second finds the store already settled.
  auto asking = runBlocking(thread_, [this] {
    try {
      store();
    } catch (const BrindletError&) {
    }
    return state_ == State::answered;
  });
  co_return co_await std::move(asking);
}

asio::awaitable<void> EdsCalendar::require() {
  const bool granted = co_await request();
  if (!granted) throw BrindletError::message(UnavailableCalendar::sentence());
}

asio::awaitable<std::vector<CalendarEvent>> EdsCalendar::events(Timestamp from, Timestamp to) {
  auto reading = withStore(thread_, [this, from, to] {
    std::vector<CalendarEvent> events;
    for (StoredEvent& stored : store().events(secondsOf(from), secondsOf(to))) events.push_back(eventOf(std::move(stored)));
    return events;
  });
  co_return co_await std::move(reading);
}

void EdsCalendar::watchChanges(asio::any_io_executor executor, std::function<void()> handler) {
  // There is one watch at a time: a new one ends the previous. The handler is first called after a
  // full interval, not at once.
  if (watching_) watching_->timer.cancel();
  watching_ = std::make_shared<Watching>(std::move(executor));
  watching_->handler = std::move(handler);
  Watching::next(watching_);
}

asio::awaitable<std::vector<StoreCalendar>> EdsCalendar::calendars() {
  auto reading = withStore(thread_, [this] {
    std::vector<StoreCalendar> calendars;
    for (StoredCalendar& stored : store().calendars()) {
      calendars.push_back({.title = std::move(stored.title), .allowsChanges = stored.allowsChanges,
                           .isDefault = stored.isDefault});
    }
    return calendars;
  });
  co_return co_await std::move(reading);
}

asio::awaitable<void> EdsCalendar::save(NewCalendarEvent event) {
  // The event is moved into the work, which runs on the other thread.
  auto saving = withStore(thread_, [this, event = std::move(event)] {
    store().create(event.calendar, event.title, secondsOf(event.start), secondsOf(event.end), event.notes);
  });
  co_await std::move(saving);
}

std::string EdsCalendar::noAppSentence() {
  return "There's no calendar app on this computer to show the day in.";
}

asio::awaitable<void> EdsCalendar::showDay(Timestamp day) {
  std::error_code missing;
  // With the error code, exists() doesn't throw; a path that can't be examined counts as not
  // installed.
  if (!std::filesystem::exists(app_.program, missing)) throw BrindletError::message(noAppSentence());
  // The date is the local one: 23:30 UTC on the 4th, in a zone one hour ahead, opens the 5th.
  const std::string date = DateParsing::fields(day, TimeZone::current()).at("date").stringValue();
  app_.processes->launch(app_.program, {"--date", date});
  co_return;
}

}  // namespace brindlet
