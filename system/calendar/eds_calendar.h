#pragma once
// The calendar store on Linux: evolution-data-server through the calendar module
// (calendar/calendar_store.h), loaded and connected the first time access is asked for, and only
// once the session bus has said the store can answer there. Access counts as granted once the
// store has answered; where it doesn't (no store on the bus, no module) every step that needs it
// fails with UnavailableCalendar's sentence.
//
// The store is spoken to on a thread of its own, never on the caller's strand; the caller's
// coroutine resumes on its own executor.
#include <atomic>
#include <memory>
#include <string>

#include "async/worker_pool.h"
#include "bus/bus_client.h"
#include "calendar/calendar_store.h"
#include "ports/calendar_access.h"
#include "process/process_runner.h"

namespace brindlet {

// The module's store on the calling thread; null when the module can't be loaded or the store
// doesn't answer.
std::unique_ptr<CalendarStore> openCalendarStore();

// Whether evolution-data-server can answer on the bus: its source registry and its calendar
// factory, the two services the module speaks to, each run or would be started by the bus.
// False without a bus or when it doesn't answer.
asio::awaitable<bool> calendarStoreServed(std::shared_ptr<BusClient> bus);
// The same on the session bus, through a connection opened for the question.
asio::awaitable<bool> calendarStoreServedOnSessionBus();

class EdsCalendar final : public CalendarAccess {
 public:
  // How the store is reached: the bus is asked first, once, and only where it serves the store
  // is the module loaded and connected.
  struct Reach {
    std::function<asio::awaitable<bool>()> served = calendarStoreServedOnSessionBus;
    std::function<std::unique_ptr<CalendarStore>()> open = openCalendarStore;
  };
  // The desktop's calendar app, opened at a day by showDay() where it is installed.
  struct CalendarApp {
    std::string program = "/usr/bin/gnome-calendar";
    std::shared_ptr<ProcessRunner> processes = std::make_shared<ProcessRunner>();
  };
  // How often the store is looked at again for changes while someone watches it.
  static constexpr auto changesEvery = std::chrono::minutes(1);

  EdsCalendar();
  explicit EdsCalendar(Reach reach);
  ~EdsCalendar() override;

  bool isGranted() override { return state_ == State::answered; }
  bool isUndetermined() override { return state_ == State::unasked; }
  asio::awaitable<bool> request() override;
  asio::awaitable<void> require() override;
  asio::awaitable<std::vector<CalendarEvent>> events(Timestamp from, Timestamp to) override;
  void watchChanges(asio::any_io_executor executor, std::function<void()> handler) override;
  asio::awaitable<std::vector<StoreCalendar>> calendars() override;
  asio::awaitable<void> save(NewCalendarEvent event) override;
  asio::awaitable<void> showDay(Timestamp day) override;

  // The sentence showDay() gives where no calendar app is installed.
  static std::string noAppSentence();

 private:
  enum class State { unasked, answered, absent };
  struct Watching;

  CalendarStore& store();  // on the store's thread; throws the unavailable sentence

  Reach reach_;
  CalendarApp app_;
  WorkerPool thread_{1};
  std::unique_ptr<CalendarStore> store_;  // touched on thread_ only
  std::atomic<State> state_ = State::unasked;
  std::shared_ptr<Watching> watching_;
};

}  // namespace brindlet
