/*
 * Compares calendar readings with what is already known and emits an event for what is new.
 * configure() starts a request for access followed by a scan for invitations, changes in the store
 * start further scans, and tick() starts a look at upcoming events. Each runs as a detached
 * coroutine that holds the monitor weakly while the store answers and locks it again before
 * touching its sets. Those sets have no mutex, so the executor must be the owner's strand.
 */
#include "monitors/calendar_monitor.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <cmath>
#include <utility>

namespace brindlet {

namespace {

// The query reaches a minute beyond both ends of the 0 to 60 minutes announced, so the rounding
// decides what counts, not the edge of the query.
constexpr auto upcomingBefore = std::chrono::seconds(60);
constexpr auto upcomingAfter = std::chrono::seconds(3660);

std::string secondsText(Timestamp moment) {
  return Value(std::chrono::duration<double>(moment.time_since_epoch()).count()).stringValue();
}

}  // namespace

std::shared_ptr<CalendarMonitor> CalendarMonitor::create(asio::any_io_executor executor,
                                                         std::shared_ptr<CalendarAccess> access,
                                                         std::function<Timestamp()> now,
                                                         Emit emit) {
  return std::shared_ptr<CalendarMonitor>(
      new CalendarMonitor(std::move(executor), std::move(access), std::move(now), std::move(emit)));
}

CalendarMonitor::CalendarMonitor(asio::any_io_executor executor,
                                 std::shared_ptr<CalendarAccess> access,
                                 std::function<Timestamp()> now, Emit emit)
    : executor_(std::move(executor)),
      access_(std::move(access)),
      now_(std::move(now)),
      emit_(std::move(emit)) {}

void CalendarMonitor::spawn(asio::awaitable<void> work) {
  asio::co_spawn(executor_, std::move(work), asio::detached);
}

void CalendarMonitor::configure(bool invites, bool upcoming) {
  watchInvites_ = invites;
  watchUpcoming_ = upcoming;
  // Also needed when only upcoming events are wanted, for the access request; the scan then stops
  // at its own switch.
  if ((invites || upcoming) && access_) spawn(askThenScan(weak_from_this()));
}

void CalendarMonitor::tick() {
  if (watchUpcoming_ && access_) spawn(announceUpcoming(weak_from_this()));
}

std::string CalendarMonitor::invitationIdentity(const CalendarEvent& event) {
  if (event.identifier) return *event.identifier;
  return event.calendar + "\n" + secondsText(event.start) + "\n" + event.title;
}

bool CalendarMonitor::isPendingInvitation(const CalendarEvent& event) {
  if (event.attendees.empty()) return false;
  // An event the user organizes is no invitation, even with the user listed as a pending attendee.
  if (event.organizer && event.organizer->isCurrentUser) return false;
  for (const CalendarParticipant& attendee : event.attendees) {
    if (attendee.isCurrentUser && attendee.isPending) return true;
  }
  return false;
}

// Static, with the weak pointer passed by value into the coroutine's frame: a member coroutine
// could resume with a dangling this.
asio::awaitable<void> CalendarMonitor::askThenScan(std::weak_ptr<CalendarMonitor> weak) {
  std::shared_ptr<CalendarAccess> access;
  if (auto self = weak.lock()) access = self->access_;
  if (!access) co_return;
  const bool granted = co_await access->request();
  if (!granted) co_return;
  auto self = weak.lock();
  if (!self) co_return;
  // configure() may run many times, but the store is watched only once.
  if (!self->observing_) {
    self->observing_ = true;
    access->watchChanges(self->executor_, [weak] {
      if (auto monitor = weak.lock()) monitor->spawn(scanInvites(weak));
    });
  }
  // Let go before the wait, or the scan would keep the monitor alive until the store answers.
  self.reset();
  co_await scanInvites(weak);
}

std::optional<CalendarMonitor::Reading> CalendarMonitor::readingFor(
    const std::weak_ptr<CalendarMonitor>& weak, bool CalendarMonitor::*watched) {
  // The strong pointer ends with this call; the Reading keeps the store alive during the wait, not
  // the monitor. The store must not be null here, which configure() and tick() check before they
  // start work.
  auto self = weak.lock();
  if (!self || !((*self).*watched) || !self->access_->isGranted()) return std::nullopt;
  return Reading{self->access_, self->now_()};
}

asio::awaitable<void> CalendarMonitor::scanInvites(std::weak_ptr<CalendarMonitor> weak) {
  const std::optional<Reading> reading = readingFor(weak, &CalendarMonitor::watchInvites_);
  if (!reading) co_return;
  const Timestamp now = reading->now;
  const std::vector<CalendarEvent> events =
      co_await reading->access->events(now, now + invitationSpan);
  auto self = weak.lock();
  if (!self) co_return;

  std::set<std::string> pending;
  std::vector<const CalendarEvent*> invitations;
  for (const CalendarEvent& event : events) {
    // Events that share an identity count as one invitation, as the second insert fails.
    if (isPendingInvitation(event) && pending.insert(invitationIdentity(event)).second) {
      invitations.push_back(&event);
    }
  }
  // The first scan only records what is pending, so invitations already waiting at the start are
  // not announced.
  if (self->knownInvites_) {
    for (const CalendarEvent* event : invitations) {
      if (self->knownInvites_->contains(invitationIdentity(*event))) continue;
      Value::Dict payload = CalendarAccess::payload(*event);
      payload["organizer"] = event->organizer ? event->organizer->name : std::string();
      self->emit_(TriggerEvent("calendarInvite", std::move(payload), self->now_()));
    }
  }
  // Replaced, not merged: an invitation no longer pending drops out, and is announced again if it
  // becomes pending later.
  self->knownInvites_ = std::move(pending);
}

asio::awaitable<void> CalendarMonitor::announceUpcoming(std::weak_ptr<CalendarMonitor> weak) {
  const std::optional<Reading> reading = readingFor(weak, &CalendarMonitor::watchUpcoming_);
  if (!reading) co_return;
  // Taken before the wait, so a slow answer doesn't shift the minutes.
  const Timestamp now = reading->now;
  const std::vector<CalendarEvent> events =
      co_await reading->access->events(now - upcomingBefore, now + upcomingAfter);
  auto self = weak.lock();
  if (!self) co_return;
  for (const CalendarEvent& event : events) {
    if (event.isAllDay) continue;
    // (Adding 0 turns the -0 of a start moments ago into 0.)
    const double minutes =
        std::round(std::chrono::duration<double>(event.start - now).count() / 60) + 0.0;
    // A start 29 seconds ago rounds to 0 and stays, one 30 seconds ago rounds to -1 and is
    // dropped. At the far end 3629 seconds give 60 and 3630 give 61, which is dropped.
    if (minutes < 0 || minutes > 60) continue;
    // With the minute in the key, an event is announced at each new minute but not twice within
    // one. A moved start makes a new key.
    std::string key = event.identifier.value_or("") + "|" + secondsText(event.start) + "|" +
                      Value(minutes).stringValue();
    if (!self->announced_.insert(std::move(key)).second) continue;
    Value::Dict payload = CalendarAccess::payload(event);
    payload["minutesUntil"] = minutes;
    self->emit_(TriggerEvent("calendarEvent", std::move(payload), self->now_()));
  }
  // Keeps the set from growing for as long as the monitor lives. Done after the loop, so that
  // duplicates within this reading are still caught.
  if (self->announced_.size() > mostAnnounced) self->announced_.clear();
}

}  // namespace brindlet
