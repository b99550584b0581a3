/*
 * Keeps the calendar's access state and contents in public fields, and records what is saved or
 * shown. Only request() changes the access; reading events and saving don't look at it, so a
 * caller's own access check is what a test observes. Change handlers are posted to their
 * executors, so they run once the test runs those.
 */
#pragma once
// A calendar store the test fills and whose access it decides.
#include <asio/post.hpp>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/brindlet_error.h"
#include "ports/calendar_access.h"

namespace brindlet::testing {

struct FakeCalendar : CalendarAccess {
  enum class Access { granted, denied, undetermined };

  bool isGranted() override { return access == Access::granted; }
  bool isUndetermined() override { return access == Access::undetermined; }
  asio::awaitable<bool> request() override {
    ++requests;
    // Only an undecided access prompts. With `answer` denied, two requests leave `requests` at 2
    // and `prompts` at 1, and both return false.
    if (access == Access::undetermined) {
      ++prompts;
      access = answer;
    }
    co_return access == Access::granted;
  }
  asio::awaitable<std::vector<CalendarEvent>> events(Timestamp from, Timestamp to) override {
    std::vector<CalendarEvent> found;
    for (const CalendarEvent& event : stored) {
      // Both ends of the range count, and only the start is compared: an event that began before
      // `from` is left out even if it is still going on.
      if (event.start >= from && event.start <= to) found.push_back(event);
    }
    co_return found;
  }
  void watchChanges(asio::any_io_executor executor, std::function<void()> handler) override {
    watchers.emplace_back(std::move(executor), std::move(handler));
  }
  asio::awaitable<std::vector<StoreCalendar>> calendars() override { co_return calendarList; }
  asio::awaitable<void> save(NewCalendarEvent event) override {
    saved.push_back(std::move(event));
    co_return;
  }
  asio::awaitable<void> showDay(Timestamp day) override {
    shownDays.push_back(day);
    co_return;
  }

  // Tells the watchers the store changed.
  void changed() {
    for (const auto& [executor, handler] : watchers) asio::post(executor, handler);
  }

  Access access = Access::granted;
  Access answer = Access::granted;  // what the person says when asked
  int requests = 0;
  int prompts = 0;
  std::vector<CalendarEvent> stored;
  std::vector<std::pair<asio::any_io_executor, std::function<void()>>> watchers;
  std::vector<StoreCalendar> calendarList;
  std::vector<NewCalendarEvent> saved;
  std::vector<Timestamp> shownDays;
};

}  // namespace brindlet::testing
