// Invitations and upcoming events from a fake calendar store.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../fakes/fake_calendar.h"
#include "calendar/unavailable_calendar.h"
#include "engine/base/scoped_environment.h"
#include "engine/run/io_driver.h"
#include "monitors/calendar_monitor.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using Access = testing::FakeCalendar::Access;

const CalendarParticipant me{.name = "Me", .isCurrentUser = true, .isPending = true};

// Gives an event that counts as an invitation: the current user is a pending attendee and someone
// else organises it. Tests change one of these facts to see it drop out. The current user stands
// first, so attendees[0] is the person's own answer.
CalendarEvent invitation(std::optional<std::string> id, std::string title, Timestamp start) {
  return {.identifier = std::move(id),
          .title = std::move(title),
          .location = "Room 4",
          .calendar = "Work",
          .notes = "Join https://meet.google.com/abc-defg-hij",
          .start = start,
          .organizer = CalendarParticipant{.name = "Bea"},
          .attendees = {me, {.name = "Bea"}}};
}

class CalendarMonitorTest : public ::testing::Test {
 protected:
  // The monitor's work runs on the driver's loop, so these helpers drain it before a test looks at
  // the events.
  void configure(bool invites, bool upcoming) {
    monitor->configure(invites, upcoming);
    driver.drain();
  }
  void storeChanged() {
    store->changed();
    driver.drain();
  }
  // The monitor reads the time through the fixture's clock, so the moment has to be set before the
  // tick.
  void tickAt(Timestamp moment) {
    now = moment;
    monitor->tick();
    driver.drain();
  }
  // Hands over the titles gathered since the last call and clears the events, so a second call in
  // a row gives an empty list.
  std::vector<std::string> titles() {
    std::vector<std::string> all;
    for (const TriggerEvent& e : events) all.push_back(e.payload().at("title").stringValue());
    events.clear();
    return all;
  }

  // The time zone comes first, before the monitor exists, since payload dates are written in local
  // time and the tests compare them as text. The monitor comes last because its initializer uses
  // the driver and the store, and its callbacks reach the clock and the events through the
  // fixture.
  testing::ScopedEnvironment zone{"TZ", "UTC"};
  Timestamp now = Timestamp(1'773'046'200s);  // 2026-03-09 08:50:00 UTC
  testing::IoDriver driver;
  std::shared_ptr<testing::FakeCalendar> store = std::make_shared<testing::FakeCalendar>();
  std::vector<TriggerEvent> events;
  std::shared_ptr<CalendarMonitor> monitor = CalendarMonitor::create(
      driver.io.get_executor(), store, [this] { return now; },
      [this](TriggerEvent e) { events.push_back(std::move(e)); });
};

TEST_F(CalendarMonitorTest, TheFirstScanLearnsThenEachNewInvitationIsAnnouncedOnce) {
  for (int i = 0; i < 3; ++i) {
    store->stored.push_back(invitation("old" + std::to_string(i), "Old", now + 1h * (i + 1)));
  }
  // These three were pending before the monitor first looked, so they are learned without being
  // announced.
  configure(true, false);
  EXPECT_TRUE(titles().empty());
  ASSERT_EQ(store->watchers.size(), 1U);

  store->stored.push_back(invitation("new", "Planning", now + 26h));
  storeChanged();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].type(), "calendarInvite");
  // The start is 26 hours after 2026-03-09 08:50, which gives 10:50 the next day. The link isn't a
  // field of the event: it is picked out of the notes.
  EXPECT_EQ(events[0].payload(),
            (Value::Dict{{"start", "2026-03-10 10:50"},
                         {"date", "2026-03-10"},
                         {"time", "10:50"},
                         {"title", "Planning"},
                         {"location", "Room 4"},
                         {"calendar", "Work"},
                         {"link", "https://meet.google.com/abc-defg-hij"},
                         {"organizer", "Bea"}}));
  events.clear();
  storeChanged();
  configure(true, false);  // configuring again watches the store no second time
  EXPECT_TRUE(titles().empty());
  EXPECT_EQ(store->watchers.size(), 1U);
}

TEST_F(CalendarMonitorTest, WhatCountsAsOneNewInvitation) {
  // The first scan finds an empty store, so nothing added below can be passed over as already
  // known.
  configure(true, false);
  // A repeating invitation: ten occurrences, one identifier.
  for (int week = 1; week <= 10; ++week) {
    store->stored.push_back(invitation("weekly", "Weekly", now + 24h * 7 * week));
  }
  // Without an identifier: known again at every scan by its calendar, start and title.
  store->stored.push_back(invitation(std::nullopt, "No id", now + 5h));
  // Organised by the person: never an invitation.
  CalendarEvent mine = invitation("mine", "Mine", now + 6h);
  // The person is still a pending attendee of this event, so the organizer alone keeps it out.
  mine.organizer = CalendarParticipant{.name = "Me", .isCurrentUser = true};
  store->stored.push_back(mine);
  // Already answered, and without attendees.
  CalendarEvent answered = invitation("answered", "Answered", now + 7h);
  answered.attendees[0].isPending = false;
  store->stored.push_back(answered);
  CalendarEvent alone = invitation("alone", "Alone", now + 8h);
  alone.attendees.clear();
  store->stored.push_back(alone);
  // Beyond 180 days.
  store->stored.push_back(invitation("far", "Far", now + 24h * 181));
  // Without an organizer, still an invitation.
  CalendarEvent noOrganizer = invitation("open", "Open", now + 9h);
  noOrganizer.organizer.reset();
  store->stored.push_back(noOrganizer);

  storeChanged();
  // Ten weekly occurrences give one title, because they share an identifier. The titles come in
  // the order of the store.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Weekly", "No id", "Open"}));
  storeChanged();
  EXPECT_TRUE(titles().empty());

  // Answered, then pending again: new again.
  store->stored.back().attendees[0].isPending = false;
  // The scan in between matters: it sees the invitation answered and forgets it. Were it pending
  // again before any scan, it would still be known and stay quiet.
  storeChanged();
  store->stored.back().attendees[0].isPending = true;
  storeChanged();
  ASSERT_EQ(titles(), (std::vector<std::string>{"Open"}));
}

TEST_F(CalendarMonitorTest, AccessIsAskedForAtConfigurationAndItsLackKeepsEverythingQuiet) {
  // The first request prompts and is denied, which settles the access. The event starts in 30
  // minutes, so with access the tick below would announce it.
  store->access = Access::undetermined;
  store->answer = Access::denied;
  store->stored.push_back(invitation("a", "A", now + 30min));
  configure(false, true);
  EXPECT_EQ(store->prompts, 1);
  configure(true, true);
  EXPECT_EQ(store->prompts, 1);  // decided: not asked again
  storeChanged();
  tickAt(now);
  EXPECT_TRUE(titles().empty());
  EXPECT_TRUE(store->watchers.empty());

  configure(false, false);
  // Two requests came from the two configurations that needed the calendar, and just the first of
  // them prompted.
  EXPECT_EQ(store->requests, 2);  // switched off: nothing asked
}

TEST_F(CalendarMonitorTest, OnlyUpcomingEventsNeededAnnouncesNoInvitations) {
  configure(false, true);
  EXPECT_EQ(store->requests, 1);
  store->stored.push_back(invitation("a", "A", now + 2h));
  storeChanged();
  EXPECT_TRUE(titles().empty());
}

TEST_F(CalendarMonitorTest, ATimedEventIsAnnouncedForEachMinuteOfTheHourBeforeItStarts) {
  const Timestamp start = Timestamp(1'773'052'200s);  // 10:30
  store->stored.push_back({.identifier = "standup", .title = "Standup", .start = start});
  store->stored.push_back(
      {.identifier = "holiday", .title = "Holiday", .start = start, .isAllDay = true});
  // A repeating event: two occurrences an hour apart, one identifier.
  store->stored.push_back({.identifier = "r", .title = "Repeat", .start = start - 1h});
  store->stored.push_back({.identifier = "r", .title = "Repeat", .start = start});
  // Configuring announces nothing by itself, although Repeat is 40 minutes away at 08:50; it takes
  // a tick.
  configure(false, true);

  std::vector<double> minutes;
  // Both ends are included, so 61 ticks run from 09:30 to 10:30 and the minutes count down from 60
  // to 0. Ten seconds after a tick the distance still rounds to the same minute: 59 min 50 s is
  // 60.
  for (Timestamp tick = start - 60min; tick <= start; tick += 1min) {
    tickAt(tick);
    tickAt(tick + 10s);  // a second tick in the same minute adds nothing
    for (const TriggerEvent& e : events) {
      EXPECT_EQ(e.type(), "calendarEvent");
      if (e.payload().at("title").stringValue() == "Standup") {
        minutes.push_back(*e.payload().at("minutesUntil").numberPayload());
      }
    }
    if (tick == start - 60min) {
      // The earlier occurrence starts now; the later one is an hour away.
      EXPECT_EQ(titles(), (std::vector<std::string>{"Standup", "Repeat", "Repeat"}));
    }
    events.clear();
  }
  ASSERT_EQ(minutes.size(), 61U);
  for (int i = 0; i <= 60; ++i) EXPECT_EQ(minutes[i], 60 - i);

  // Less than 30 s after the start it still rounds to 0, and is not said again.
  tickAt(start + 29s);
  EXPECT_TRUE(titles().empty());
}

TEST_F(CalendarMonitorTest, RequireFailsWithItsSentenceWithoutAccess) {
  store->access = Access::denied;
  try {
    driver.run(store->require());
    FAIL() << "no error";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(),
              "Brindlet needs access to your calendars. Turn it on in your desktop's settings.");
  }
  // The same store passes once access is granted, so require looks at the access anew at each
  // call.
  store->access = Access::granted;
  EXPECT_NO_THROW(driver.run(store->require()));

  UnavailableCalendar none;
  // Without a calendar, request answers false and doesn't throw, while require throws with the
  // sentence for the person.
  EXPECT_FALSE(driver.run(none.request()));
  try {
    driver.run(none.require());
    FAIL() << "no error";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), UnavailableCalendar::sentence());
  }
}

}  // namespace
}  // namespace brindlet
