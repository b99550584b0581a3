// The polling cursor: each event reported once, `since` moving up to the latest event read but
// never past the poll, and an account's first poll reporting nothing.
#include "payments/payment_cursor.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// Feeds hand-made events to the polling cursor and checks what it reports and what it remembers.
// `advanced` takes the events read, the noticed events and the time of the poll, and returns the
// events to report with the next cursor, which the following poll must start from. The ids in
// `seen` stop repeats, while `since` marks how far the reading has come. No network or clock is
// involved: all times are offsets from this one.
const Timestamp start = *parseIso8601("2026-03-01T12:00:00Z");

PaymentEvent event(std::string id, Timestamp date) {
  return PaymentEvent({.id = std::move(id), .date = date});
}

std::vector<std::string> ids(const std::vector<PaymentEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.id);
  return out;
}

// Already primed, because a fresh cursor would report nothing and hide what these tests look at.
PaymentCursor primed(std::vector<std::string> seen = {}) { return {start, std::move(seen), true}; }

TEST(PaymentCursor, FirstPollRecordsWithoutReportingAndTheNextReportsOnlyNewEvents) {
  const auto first = PaymentCursor::fresh(start).advanced(
      {event("a", start + 1s), event("b", start + 2s), event("c", start + 3s)}, {}, start + 10s);
  EXPECT_TRUE(first.events.empty());
  // `since` stops at the latest event, 3 s, not at the poll's 10 s.
  EXPECT_EQ(first.cursor, (PaymentCursor{start + 3s, {"a", "b", "c"}, true}));

  const auto second = first.cursor.advanced(
      {event("a", start + 1s), event("b", start + 2s), event("c", start + 3s), event("d", start + 4s)}, {},
      start + 20s);
  EXPECT_EQ(ids(second.events), std::vector<std::string>{"d"});
  EXPECT_EQ(second.cursor.since, start + 4s);
}

TEST(PaymentCursor, SortsByDateThenIdAndTakesTheFirstOfARepeatedId) {
  // In date order the events are x at 1 s, a and b at 5 s, x at 9 s. The later x is dropped
  // although it was listed first, and the tie between a and b is settled by id.
  const auto poll = primed().advanced(
      {event("b", start + 5s), event("a", start + 5s), event("x", start + 9s), event("x", start + 1s)}, {},
      start + 60s);
  EXPECT_EQ(ids(poll.events), (std::vector<std::string>{"x", "a", "b"}));
  EXPECT_EQ(poll.events[0].date, start + 1s);
  EXPECT_EQ(poll.cursor.seen, (std::vector<std::string>{"x", "a", "b"}));
}

TEST(PaymentCursor, SinceNeverMovesBackNorPastThePoll) {
  // `since` becomes the later of its old value and the latest event, but at most `now`: an event
  // at 3600 s read at 60 s gives 60 s. That cap is also the one way it moves back, when the clock
  // reads earlier than the old value.
  const struct {
    std::vector<PaymentEvent> events;
    Timestamp now;
    Timestamp since;
    const char* why;
  } cases[] = {
      {{}, start + 60s, start, "an empty poll keeps it"},
      {{event("old", start - 60s)}, start + 60s, start, "older events are reported but don't move it"},
      {{event("future", start + 3600s)}, start + 60s, start + 60s, "held at the poll"},
      {{}, start - 60s, start - 60s, "the clock set back"},
  };
  for (const auto& c : cases) {
    const auto poll = primed().advanced(c.events, {}, c.now);
    EXPECT_EQ(poll.cursor.since, c.since) << c.why;
    EXPECT_EQ(poll.events.size(), c.events.size()) << c.why;
    EXPECT_TRUE(poll.cursor.primed);
  }
}

TEST(PaymentCursor, NoticedEventsAreReportedLastAndRefreshedWhenKnown) {
  // The second list holds the noticed events. n1 is known, so it isn't reported, but its id moves
  // behind s2 to the newer end, where the bound drops it later. Their dates, at 900 s, don't move
  // `since`, which follows d1 alone.
  const auto poll = primed({"n1", "s1", "s2"}).advanced(
      {event("d1", start + 1s)}, {event("n1", start + 900s), event("n2", start + 900s)}, start + 1000s);
  EXPECT_EQ(ids(poll.events), (std::vector<std::string>{"d1", "n2"}));
  EXPECT_EQ(poll.cursor.seen, (std::vector<std::string>{"s1", "s2", "n1", "d1", "n2"}));
  EXPECT_EQ(poll.cursor.since, start + 1s);
}

TEST(PaymentCursor, KeepsTheNewest600Ids) {
  std::vector<std::string> seen;
  for (int i = 0; i < 600; ++i) seen.push_back("old" + std::to_string(i));
  std::vector<PaymentEvent> fresh;
  for (int i = 0; i < 5; ++i) fresh.push_back(event("new" + std::to_string(i), start + 1s));
  // 600 old ids and 5 new ones make 605, so the five oldest, old0 to old4, are dropped.
  const auto poll = primed(seen).advanced(fresh, {}, start + 60s);
  ASSERT_EQ(poll.cursor.seen.size(), 600u);
  EXPECT_EQ(poll.cursor.seen.front(), "old5");
  EXPECT_EQ(poll.cursor.seen.back(), "new4");

  // An id dropped by the bound is reported again when read again.
  EXPECT_EQ(ids(poll.cursor.advanced({event("old0", start)}, {}, start + 60s).events),
            std::vector<std::string>{"old0"});
}

// A poll that read more than the bound keeps every id it read, and ids read again move to the
// newest end, so that reading the same window again reports nothing twice.
TEST(PaymentCursor, KeepsEveryIdOfAPollThatReadMoreThanTheBound) {
  std::vector<PaymentEvent> burst;
  // Counting from 1000 gives all ids the same length, so the order by text matches the order by
  // number. All share one date, so the id alone sorts them.
  for (int i = 0; i < 1000; ++i) burst.push_back(event("e" + std::to_string(1000 + i), start + 1s));
  const auto first = primed().advanced(burst, {}, start + 60s);
  EXPECT_EQ(first.events.size(), 1000u);
  // Cutting to 600 here would forget 400 ids, and the next read of the same window would report
  // those again.
  ASSERT_EQ(first.cursor.seen.size(), 1000u);
  const auto again = first.cursor.advanced(burst, {}, start + 120s);
  EXPECT_TRUE(again.events.empty());
  EXPECT_EQ(again.cursor.seen.size(), 1000u);

  // "a" is read again and moves behind "b", although nothing new is reported for it.
  const auto later = primed({"a", "b"}).advanced({event("a", start + 1s)}, {}, start + 60s);
  EXPECT_EQ(later.cursor.seen, (std::vector<std::string>{"b", "a"}));
  // A poll stopped short keeps `since`: older events may still be unread.
  EXPECT_EQ(primed().advanced({event("x", start + 30s)}, {}, start + 60s, false).cursor.since, start);
}

TEST(PaymentCursor, ReadsBackWhatItWritesAndRefusesIncompleteObjects) {
  const PaymentCursor cursor{start, {"a", "b"}, true};
  EXPECT_EQ(PaymentCursor::fromValue(cursor.toValue()), cursor);
  EXPECT_EQ(cursor.toValue().find("since")->stringValue(), "2026-03-01T12:00:00Z");
  // This object lacks `primed`. It is refused rather than given a default, and so is the next one,
  // whose date can't be read.
  EXPECT_EQ(PaymentCursor::fromValue(Value::dict({{"since", "2026-03-01T12:00:00Z"}, {"seen", Value::list({})}})),
            std::nullopt);
  EXPECT_EQ(PaymentCursor::fromValue(Value::dict(
                {{"since", "yesterday"}, {"seen", Value::list({})}, {"primed", true}})),
            std::nullopt);
  // Payments waiting to settle are kept too; a cursor written before they were has none.
  const PaymentCursor waiting{start, {"a"}, true, {"ord_1"}};
  EXPECT_EQ(PaymentCursor::fromValue(waiting.toValue()), waiting);
  // An empty `pending` is left out when writing, and a missing one reads back as empty.
  EXPECT_EQ(cursor.toValue().find("pending"), nullptr);
  // The number 1 is not an id, and one such entry refuses the whole cursor instead of being
  // skipped.
  EXPECT_EQ(PaymentCursor::fromValue(Value::dict({{"since", "2026-03-01T12:00:00Z"}, {"seen", Value::list({})},
                                                  {"primed", true}, {"pending", Value::list({1})}})),
            std::nullopt);
}

}  // namespace
}  // namespace brindlet
