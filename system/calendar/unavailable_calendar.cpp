/*
 * Stands in where no calendar can be reached, failing access checks, saving and showing a day with
 * one shared sentence.
 */
#include "calendar/unavailable_calendar.h"

#include "base/app_info.h"
#include "base/brindlet_error.h"

namespace brindlet {

std::string UnavailableCalendar::sentence() {
  return std::string(AppInfo::name) +
         " can't reach a calendar on this computer: there is no calendar store here for its "
         "calendar steps and triggers.";
}

asio::awaitable<void> UnavailableCalendar::require() {
  throw BrindletError::message(sentence());
  // Never reached, but it makes this function a coroutine, so the error comes when the result is
  // awaited, not at the call.
  co_return;
}

asio::awaitable<void> UnavailableCalendar::save(NewCalendarEvent) {
  throw BrindletError::message(sentence());
  co_return;
}

asio::awaitable<void> UnavailableCalendar::showDay(Timestamp) {
  throw BrindletError::message(sentence());
  co_return;
}

}  // namespace brindlet
