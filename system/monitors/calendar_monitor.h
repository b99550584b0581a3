#pragma once
// Turns the calendar store into "calendarInvite" events (a new invitation waits for an answer)
// and "calendarEvent" events (a timed event starts within the hour, once for each minute it
// passes through). Asks for access when either is switched on; without access it stays quiet.
// Runs on its owner's strand; the owner holds it by shared_ptr and work in flight holds it
// weakly.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/time.h"
#include "model/run_record.h"
#include "ports/calendar_access.h"

namespace brindlet {

class CalendarMonitor : public std::enable_shared_from_this<CalendarMonitor> {
 public:
  using Emit = std::function<void(TriggerEvent)>;
  static constexpr auto invitationSpan = std::chrono::hours(24 * 180);
  static constexpr std::size_t mostAnnounced = 2000;

  static std::shared_ptr<CalendarMonitor> create(asio::any_io_executor executor,
                                                 std::shared_ptr<CalendarAccess> access,
                                                 std::function<Timestamp()> now, Emit emit);

  // Switches both kinds; with either on, asks for access and, once granted, watches the store
  // and looks for invitations.
  void configure(bool invites, bool upcoming);
  // Once for each new minute of the clock.
  void tick();

  // What an event's identity is for invitations: its identifier, else its calendar, start
  // and title, so that an event without one is known again at the next scan.
  static std::string invitationIdentity(const CalendarEvent& event);
  static bool isPendingInvitation(const CalendarEvent& event);

 private:
  CalendarMonitor(asio::any_io_executor executor, std::shared_ptr<CalendarAccess> access,
                  std::function<Timestamp()> now, Emit emit);

  // The store and the moment for a reading of one kind; nothing when that kind is off, access
  // is missing or the monitor is gone.
  struct Reading {
    std::shared_ptr<CalendarAccess> access;
    Timestamp now;
  };
  static std::optional<Reading> readingFor(const std::weak_ptr<CalendarMonitor>& weak,
                                           bool CalendarMonitor::*watched);
  static asio::awaitable<void> askThenScan(std::weak_ptr<CalendarMonitor> weak);
  static asio::awaitable<void> scanInvites(std::weak_ptr<CalendarMonitor> weak);
  static asio::awaitable<void> announceUpcoming(std::weak_ptr<CalendarMonitor> weak);
  void spawn(asio::awaitable<void> work);

  asio::any_io_executor executor_;
  std::shared_ptr<CalendarAccess> access_;
  std::function<Timestamp()> now_;
  Emit emit_;
  bool watchInvites_ = false;
  bool watchUpcoming_ = false;
  bool observing_ = false;
  std::optional<std::set<std::string>> knownInvites_;
  std::set<std::string> announced_;
};

}  // namespace brindlet
