#pragma once
// One account's polling position. Adapters read a window that reaches back before it, so a
// poll sees events an earlier one reported already; the cursor lets through only the events
// not reported before. Its first poll records what is there without reporting anything, so
// activity from before an account was connected never starts a macro.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/value.h"
#include "payments/payment_event.h"

namespace brindlet {

struct PaymentPoll;

struct PaymentCursor {
  // How far Stripe and Paddle read back before `since`.
  static constexpr std::chrono::seconds overlap{120};
  // How far Polar, Creem and Dodo Payments read back before `since` (their cutoff).
  static constexpr std::chrono::seconds lookback{900};
  // The most ids `seen` keeps, the oldest going first, unless one poll read more: then it keeps
  // every id that poll read.
  static constexpr std::size_t seenLimit = 600;

  // The date of the latest event read so far, never later than the poll that set it.
  Timestamp since{};
  // The ids of events already handled, oldest first.
  std::vector<std::string> seen;
  // False until the first poll through this cursor has finished.
  bool primed = false;
  // The provider's ids of payments still waiting to be paid, read again at each poll until
  // they settle (they may be paid long after the window that listed them has passed).
  std::vector<std::string> pending = {};

  // The cursor of an account connected (or a key tried) at that moment.
  static PaymentCursor fresh(Timestamp now) { return {now, {}, false}; }

  // The new events among what a poll read, and the cursor that follows. `events` are dated
  // events that tell how far the account's activity was read; `noticed` are events listed by
  // their state, reported when new but never moving `since` (already handled ones move to the
  // newest end of `seen`). Fresh events come sorted by date, then id, followed by the new
  // noticed ones; an unprimed cursor reports none of them. `readAll` false says the poll
  // stopped before reaching `since` (older events are left unread): `since` then stays.
  PaymentPoll advanced(const std::vector<PaymentEvent>& events,
                       const std::vector<PaymentEvent>& noticed, Timestamp now,
                       bool readAll = true) const;

  // {"since": ISO 8601 text in whole seconds, "seen": [...], "primed": bool}, and
  // "pending": [...] when any are.
  Value toValue() const;
  // Every key but "pending" required, each of its own type; else nothing.
  static std::optional<PaymentCursor> fromValue(const Value& value);

  friend bool operator==(const PaymentCursor&, const PaymentCursor&) = default;
};

struct PaymentPoll {
  std::vector<PaymentEvent> events;  // the new events, in the order of reporting
  PaymentCursor cursor;              // to keep for the next poll

  friend bool operator==(const PaymentPoll&, const PaymentPoll&) = default;
};

}  // namespace brindlet
