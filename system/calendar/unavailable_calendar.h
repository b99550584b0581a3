#pragma once
// The calendar store of a computer that has none the program can reach: access is never
// granted, nothing is ever in it, and every step that needs it fails with one sentence.
#include "ports/calendar_access.h"

namespace brindlet {

class UnavailableCalendar final : public CalendarAccess {
 public:
  // What require() and the steps say.
  static std::string sentence();

  bool isGranted() override { return false; }
  bool isUndetermined() override { return false; }
  asio::awaitable<bool> request() override { co_return false; }
  asio::awaitable<void> require() override;
  asio::awaitable<std::vector<CalendarEvent>> events(Timestamp, Timestamp) override {
    co_return std::vector<CalendarEvent>{};
  }
  void watchChanges(asio::any_io_executor, std::function<void()>) override {}
  asio::awaitable<std::vector<StoreCalendar>> calendars() override {
    co_return std::vector<StoreCalendar>{};
  }
  asio::awaitable<void> save(NewCalendarEvent) override;
  asio::awaitable<void> showDay(Timestamp) override;
};

}  // namespace brindlet
