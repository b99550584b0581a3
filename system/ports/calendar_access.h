#pragma once
// The person's calendar store and the access to it, shared by the calendar monitor, the
// calendar steps and the permissions. Runs on the caller's executor.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/value.h"

namespace brindlet {

struct CalendarParticipant {
  std::string name{};
  bool isCurrentUser = false;
  bool isPending = false;  // has not answered yet
};

// One occurrence of an event in the store.
struct CalendarEvent {
  std::optional<std::string> identifier{};  // shared by the occurrences of a repeating event
  std::string title{};
  std::string location{};
  std::string calendar{};  // the calendar's title
  std::string url{};
  std::string notes{};
  Timestamp start{};
  bool isAllDay = false;
  std::optional<CalendarParticipant> organizer{};
  std::vector<CalendarParticipant> attendees{};
};

// A calendar events can be put in.
struct StoreCalendar {
  std::string title{};
  bool allowsChanges = false;
  bool isDefault = false;  // where new events go when none is named
};

struct NewCalendarEvent {
  std::string title{};
  Timestamp start{};
  Timestamp end{};
  std::string notes{};  // empty: none
  std::string calendar{};  // the title of a calendar of calendars()
};

class CalendarAccess {
 public:
  virtual ~CalendarAccess() = default;

  virtual bool isGranted() = 0;
  // Access has never been asked for.
  virtual bool isUndetermined() = 0;
  // Granted: true. Undecided: asks, where the store can, and gives the answer. Otherwise false
  // without asking. Never throws.
  virtual asio::awaitable<bool> request() = 0;
  // Throws BrindletError with one sentence when request() gives false.
  virtual asio::awaitable<void> require();

  // Every occurrence that overlaps the span, in the store's order.
  virtual asio::awaitable<std::vector<CalendarEvent>> events(Timestamp from, Timestamp to) = 0;
  // Calls handler on executor whenever the store's content changes.
  virtual void watchChanges(asio::any_io_executor executor, std::function<void()> handler) = 0;

  // For the calendar steps. Each throws BrindletError with one sentence on failure.
  virtual asio::awaitable<std::vector<StoreCalendar>> calendars() = 0;
  virtual asio::awaitable<void> save(NewCalendarEvent event) = 0;
  virtual asio::awaitable<void> showDay(Timestamp day) = 0;

  // The sentence require() gives when the person has not allowed access.
  static std::string accessSentence();
  // "start", "date", "time", "title", "location", "calendar" and "link" of an event, in the
  // current time zone.
  static Value::Dict payload(const CalendarEvent& event);
};

}  // namespace brindlet
