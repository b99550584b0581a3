#pragma once
// The person's calendars in evolution-data-server (GNOME's calendar store, on the session
// bus), through the calendar module (libbrindlet-calendar.so, beside the executable). The
// program never links it: it is loaded the first time a calendar is asked for, so commands
// that never reach a calendar load none of its libraries. What the module and the program
// share is this plain interface and its values, whose code is all here.
//
// Each call is a synchronous round trip with the store on the calling thread; a failure
// throws std::runtime_error with one sentence. One thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brindlet {

struct StoredParticipant {
  std::string name;  // the common name, else the address
  bool isCurrentUser = false;
  bool isPending = false;  // has not answered yet
};

struct StoredEvent {
  std::string uid;  // empty when it has none
  std::string title, location, calendar, url, notes;
  std::int64_t start = 0;  // seconds since 1970
  bool isAllDay = false;
  bool hasOrganizer = false;
  StoredParticipant organizer;
  std::vector<StoredParticipant> attendees;
};

struct StoredCalendar {
  std::string title;
  bool allowsChanges = false;
  bool isDefault = false;
};

class CalendarStore {
 public:
  virtual ~CalendarStore() = default;
  // The enabled calendars for events, in the store's order.
  virtual std::vector<StoredCalendar> calendars() = 0;
  // Every occurrence in the enabled calendars that overlaps [from, to) (seconds since 1970).
  virtual std::vector<StoredEvent> events(std::int64_t from, std::int64_t to) = 0;
  // Adds an event to the enabled calendar with this title.
  virtual void create(const std::string& calendar, const std::string& title, std::int64_t start,
                      std::int64_t end, const std::string& notes) = 0;
};

// The module's entry: a new store, or null when the store doesn't answer on the session bus.
inline constexpr const char* calendarModuleFile = "libbrindlet-calendar.so";
inline constexpr const char* calendarStoreEntry = "brindlet_calendar_store";
using OpenCalendarStore = CalendarStore* (*)();

}  // namespace brindlet
