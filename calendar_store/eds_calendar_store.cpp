// CalendarStore on evolution-data-server: the source registry lists the calendars, one client
// per calendar (connected on first use and kept) reads and adds events.
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/calendar_store.h"

namespace brindlet {

namespace {

// Answers each call with blocking requests to the calendar service, made in the caller's thread.
// The exported function at the end opens the registry and hands it to the store, whose public
// methods first refresh the list of calendars and then connect those they need. Instances read
// from a client pass through a callback that turns them into plain structs. A calendar that can't
// be connected is listed as unchangeable, left out when reading, and an error when adding.
constexpr guint32 connectSeconds = 10;

template <class T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};
// Takes over a reference the caller already holds and adds none; a borrowed object needs
// g_object_ref first.
template <class T>
using Owned = std::unique_ptr<T, GObjectUnref<T>>;

// Frees the GError on every way out of the scope. fail copies the message into its own text before
// throwing, because unwinding then frees the original.
struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() { g_clear_error(&error); }
  [[noreturn]] void fail(const std::string& what) {
    std::string text = what;
    if (error != nullptr && error->message != nullptr) text += ": " + std::string(error->message);
    throw std::runtime_error(text);
  }
};

// A property that isn't set comes back as null, which std::string can't be built from.
std::string text(const char* value) { return value == nullptr ? std::string() : std::string(value); }

std::string lowered(std::string value) {
  for (char& c : value) c = static_cast<char>(g_ascii_tolower(c));
  return value;
}

// The address of a participant's value ("mailto:…"), in lower case.
std::string addressOf(const char* value) {
  // Lowered before the prefix test, so "MAILTO:" is removed too.
  std::string address = lowered(text(value));
  if (address.starts_with("mailto:")) address.erase(0, 7);
  return address;
}

// Seconds since 1970 of a time: in its own zone, in UTC, or (floating, or a date) in the local
// zone.
std::int64_t secondsOf(ICalTime* time) {
  ICalTimezone* zone = i_cal_time_get_timezone(time);
  if (zone == nullptr && !i_cal_time_is_utc(time)) {
    zone = i_cal_timezone_get_builtin_timezone(nullptr);
    struct tm local {};
    // struct tm counts years from 1900 and months from 0: 5 March 2024 becomes 124, 2, 5. For a
    // date the hour, minute and second stay zero, giving local midnight.
    local.tm_year = i_cal_time_get_year(time) - 1900;
    local.tm_mon = i_cal_time_get_month(time) - 1;
    local.tm_mday = i_cal_time_get_day(time);
    if (!i_cal_time_is_date(time)) {
      local.tm_hour = i_cal_time_get_hour(time);
      local.tm_min = i_cal_time_get_minute(time);
      local.tm_sec = i_cal_time_get_second(time);
    }
    // Lets mktime work out whether summer time applies on that day; the 0 left by initialisation
    // would claim standard time and put summer events an hour off.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(mktime(&local));
  }
  return static_cast<std::int64_t>(i_cal_time_as_timet_with_zone(time, zone));
}

// Can be moved but not copied, since it owns its references. The client and userAddress belong
// together: both are filled on connecting and both move on a refresh.
struct Calendar {
  Owned<ESource> source;
  std::string title;
  Owned<ECalClient> client;  // once connected
  std::string userAddress;   // the calendar's own address, for invitations
};

// The instance callback gets a single data pointer, so this bundles what it needs. Both pointers
// are borrowed and have to last only for the blocking call.
struct Reading {
  const Calendar* calendar;
  std::vector<StoredEvent>* events;
};

StoredParticipant participant(const char* name, const char* value, const std::string& user) {
  StoredParticipant found;
  found.name = text(name);
  if (found.name.empty()) found.name = addressOf(value);
  // Without the check for an empty user, a participant with no address would match a calendar
  // whose address is unknown, as both are "".
  found.isCurrentUser = !user.empty() && addressOf(value) == user;
  return found;
}

// Runs once per occurrence and takes the start from its argument, not from the component: a weekly
// event over three weeks gives three entries with one uid and different starts.
gboolean addInstance(ICalComponent* component, ICalTime* start, ICalTime*, gpointer data,
                     GCancellable*, GError**) {
  const auto* reading = static_cast<const Reading*>(data);
  StoredEvent event;
  event.uid = text(i_cal_component_get_uid(component));
  event.title = text(i_cal_component_get_summary(component));
  event.location = text(i_cal_component_get_location(component));
  event.notes = text(i_cal_component_get_description(component));
  event.calendar = reading->calendar->title;
  event.start = secondsOf(start);
  event.isAllDay = i_cal_time_is_date(start);
  if (ICalProperty* url = i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY)) {
    event.url = text(i_cal_property_get_url(url));
    g_object_unref(url);
  }
  // The new ECalComponent takes ownership of what it is given, and this component is only
  // borrowed, hence the clone. If it can't be made, the event is still added, without organizer or
  // attendees.
  Owned<ECalComponent> parts(
      e_cal_component_new_from_icalcomponent(i_cal_component_clone(component)));
  if (parts) {
    const std::string& user = reading->calendar->userAddress;
    if (ECalComponentOrganizer* organizer = e_cal_component_get_organizer(parts.get())) {
      event.hasOrganizer = e_cal_component_organizer_get_value(organizer) != nullptr;
      event.organizer = participant(e_cal_component_organizer_get_cn(organizer),
                                    e_cal_component_organizer_get_value(organizer), user);
      e_cal_component_organizer_free(organizer);
    }
    GSList* attendees = e_cal_component_get_attendees(parts.get());
    for (GSList* item = attendees; item != nullptr; item = item->next) {
      const auto* attendee = static_cast<const ECalComponentAttendee*>(item->data);
      StoredParticipant one = participant(e_cal_component_attendee_get_cn(attendee),
                                          e_cal_component_attendee_get_value(attendee), user);
      one.isPending = e_cal_component_attendee_get_partstat(attendee) == I_CAL_PARTSTAT_NEEDSACTION;
      event.attendees.push_back(std::move(one));
    }
    // The list and its attendees belong to this function; their texts have been copied by now.
    g_slist_free_full(attendees, reinterpret_cast<GDestroyNotify>(e_cal_component_attendee_free));
  }
  reading->events->push_back(std::move(event));
  // FALSE would stop the reading at this event.
  return TRUE;
}

class EdsCalendarStore final : public CalendarStore {
 public:
  explicit EdsCalendarStore(Owned<ESourceRegistry> registry) : registry_(std::move(registry)) {}

  std::vector<StoredCalendar> calendars() override {
    refresh();
    Owned<ESource> fallback(e_source_registry_ref_default_calendar(registry_.get()));
    std::vector<StoredCalendar> found;
    for (Calendar& calendar : calendars_) {
      StoredCalendar stored;
      stored.title = calendar.title;
      stored.isDefault = fallback && e_source_equal(fallback.get(), calendar.source.get());
      // Only a client knows whether its calendar is read-only, so listing connects every calendar
      // and the first call can be slow.
      ECalClient* client = connected(calendar);
      stored.allowsChanges = client != nullptr && !e_client_is_readonly(E_CLIENT(client));
      found.push_back(std::move(stored));
    }
    return found;
  }

  std::vector<StoredEvent> events(std::int64_t from, std::int64_t to) override {
    refresh();
    std::vector<StoredEvent> found;
    for (Calendar& calendar : calendars_) {
      ECalClient* client = connected(calendar);
      if (client == nullptr) continue;
      // Each calendar appends to the same vector, so events come grouped by calendar, not sorted
      // by time across them.
      Reading reading{&calendar, &found};
      e_cal_client_generate_instances_sync(client, static_cast<time_t>(from), static_cast<time_t>(to),
                                           nullptr, addInstance, &reading);
    }
    return found;
  }

  void create(const std::string& title, const std::string& summary, std::int64_t start,
              std::int64_t end, const std::string& notes) override {
    refresh();
    Calendar* target = nullptr;
    for (Calendar& calendar : calendars_) {
      // Titles needn't be unique; the first match in the registry's order is used.
      if (calendar.title == title) {
        target = &calendar;
        break;
      }
    }
    // An unknown title and a failed connection both end in the same error.
    ECalClient* client = target == nullptr ? nullptr : connected(*target);
    if (client == nullptr) throw std::runtime_error("The calendar \u201C" + title + "\u201D can't be reached");
    ICalTimezone* utc = i_cal_timezone_get_utc_timezone();
    Owned<ICalComponent> event(i_cal_component_new_vevent());
    i_cal_component_set_summary(event.get(), summary.c_str());
    // FALSE marks a time of day rather than a date, so 86400 becomes midnight UTC on 2 January
    // 1970.
    Owned<ICalTime> begins(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(start), FALSE, utc));
    Owned<ICalTime> ends(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(end), FALSE, utc));
    i_cal_component_set_dtstart(event.get(), begins.get());
    i_cal_component_set_dtend(event.get(), ends.get());
    if (!notes.empty()) i_cal_component_set_description(event.get(), notes.c_str());
    ErrorHolder error;
    gchar* uid = nullptr;
    if (!e_cal_client_create_object_sync(client, event.get(), E_CAL_OPERATION_FLAG_NONE, &uid, nullptr,
                                         &error.error)) {
      error.fail("The event couldn't be added to \u201C" + title + "\u201D");
    }
    g_free(uid);
  }

 private:
  // The enabled calendars as the registry lists them now; clients already connected are kept.
  void refresh() {
    std::vector<Calendar> now;
    GList* sources = e_source_registry_list_enabled(registry_.get(), E_SOURCE_EXTENSION_CALENDAR);
    for (GList* item = sources; item != nullptr; item = item->next) {
      auto* source = static_cast<ESource*>(item->data);
      Calendar calendar;
      // The list's own references are released below, so the calendar takes one of its own.
      calendar.source.reset(static_cast<ESource*>(g_object_ref(source)));
      calendar.title = text(e_source_get_display_name(source));
      for (Calendar& known : calendars_) {
        if (known.client && e_source_equal(known.source.get(), source)) {
          // The address must move with the client: connected() returns early when there is a
          // client and wouldn't ask for it again.
          calendar.client = std::move(known.client);
          calendar.userAddress = std::move(known.userAddress);
          break;
        }
      }
      now.push_back(std::move(calendar));
    }
    g_list_free_full(sources, g_object_unref);
    // Drops the old entries, and with them the clients of calendars no longer enabled. Pointers
    // into calendars_ from before a refresh are invalid afterwards.
    calendars_ = std::move(now);
  }

  // The calendar's client; null when it can't be connected.
  static ECalClient* connected(Calendar& calendar) {
    if (calendar.client) return calendar.client.get();
    EClient* client = e_cal_client_connect_sync(calendar.source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                connectSeconds, nullptr, nullptr);
    // A failure isn't remembered, so the next call tries again and may wait again.
    if (client == nullptr) return nullptr;
    calendar.client.reset(E_CAL_CLIENT(client));
    gchar* address = nullptr;
    // Without an address the client is still used, but no participant then counts as the current
    // user.
    if (e_client_get_backend_property_sync(client, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &address,
                                           nullptr, nullptr)) {
      calendar.userAddress = addressOf(address);
    }
    g_free(address);
    return calendar.client.get();
  }

  Owned<ESourceRegistry> registry_;
  std::vector<Calendar> calendars_;
};

}  // namespace

}  // namespace brindlet

// C linkage and default visibility keep the name plain and exported, so it can be looked up in a
// shared library. The caller owns the store; null means the registry couldn't be opened, and the
// reason is dropped.
extern "C" __attribute__((visibility("default"))) brindlet::CalendarStore* brindlet_calendar_store() {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  g_clear_error(&error);
  if (registry == nullptr) return nullptr;
  return new brindlet::EdsCalendarStore(brindlet::Owned<ESourceRegistry>(registry));
}
