/*
 * Turns a refused access request into an error, and flattens an event into a dictionary of its
 * start's date fields, title, location, calendar and link.
 */
#include "ports/calendar_access.h"

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "builtins/helpers/dates.h"
#include "builtins/helpers/meeting_links.h"

namespace brindlet {

asio::awaitable<void> CalendarAccess::require() {
  const bool granted = co_await request();
  if (!granted) throw BrindletError::message(accessSentence());
}

std::string CalendarAccess::accessSentence() {
  return std::string(AppInfo::name) +
         " needs access to your calendars. Turn it on in your desktop's settings.";
}

Value::Dict CalendarAccess::payload(const CalendarEvent& event) {
  Value::Dict payload = DateParsing::fields(event.start, TimeZone::current());
  payload["title"] = event.title;
  payload["location"] = event.location;
  payload["calendar"] = event.calendar;
  // Without a link in the URL, location or notes the key is still set, to an empty text, so
  // readers of the payload can count on it.
  payload["link"] = MeetingLink::find({event.url, event.location, event.notes}).value_or("");
  return payload;
}

}  // namespace brindlet
