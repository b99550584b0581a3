/*
 * Turns one poll's overlapping read into the events to report and the cursor to keep, and carries
 * that cursor to and from a stored value. The cursor it starts from isn't changed; the caller has
 * to keep the returned one for the next poll.
 */
#include "payments/payment_cursor.h"

#include <algorithm>
#include <unordered_set>

namespace brindlet {

PaymentPoll PaymentCursor::advanced(const std::vector<PaymentEvent>& events,
                                    const std::vector<PaymentEvent>& noticed, Timestamp now,
                                    bool readAll) const {
  const std::unordered_set<std::string> handled(seen.begin(), seen.end());

  std::vector<PaymentEvent> candidates = events;
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    return a.date != b.date ? a.date < b.date : a.id < b.id;
  });
  // Added after the sort, so noticed events keep their given order and follow the dated ones.
  candidates.insert(candidates.end(), noticed.begin(), noticed.end());

  std::vector<PaymentEvent> fresh;
  std::unordered_set<std::string> taken;
  for (const PaymentEvent& event : candidates) {
    // The insert fails for an id met earlier in this poll, so the first of two duplicates wins,
    // and a dated event wins over a noticed one with the same id.
    if (!handled.contains(event.id) && taken.insert(event.id).second) fresh.push_back(event);
  }

  // Events left unread may be older than any read: then `since` stays where it was.
  Timestamp newSince = since;
  if (readAll) {
    for (const PaymentEvent& event : events) newSince = std::max(newSince, event.date);
  }
  // An event dated ahead of the poll can't carry the position into the future: with since 100, an
  // event at 130 and now 120, the result is 120.
  newSince = std::min(newSince, now);

  // Every id read again moves to the newest end, and the ids kept cover at least everything
  // this poll read, so that the next poll, reading back over the same window, reports none
  // of them again.
  std::vector<std::string> refreshed;
  std::unordered_set<std::string> refreshedIds;
  for (const PaymentEvent& event : candidates) {
    if (handled.contains(event.id) && refreshedIds.insert(event.id).second) refreshed.push_back(event.id);
  }
  std::vector<std::string> newSeen;
  for (const std::string& id : seen) {
    if (!refreshedIds.contains(id)) newSeen.push_back(id);
  }
  newSeen.insert(newSeen.end(), refreshed.begin(), refreshed.end());
  for (const PaymentEvent& event : fresh) newSeen.push_back(event.id);
  // The ids read by this poll sit at the end, so trimming from the front drops only ids it didn't
  // read. With 600 seen, 50 of them read again and 10 fresh, the list has 610 ids and loses its
  // first 10. Had the poll read 700 ids, all 700 would stay.
  const std::size_t keep = std::max(seenLimit, refreshed.size() + fresh.size());
  if (newSeen.size() > keep) newSeen.erase(newSeen.begin(), newSeen.end() - static_cast<std::ptrdiff_t>(keep));

  // The pending ids pass through unchanged; nothing here adds or settles one.
  PaymentCursor next{newSince, std::move(newSeen), true, pending};
  // Cleared only now, after the ids went into the new cursor: the first poll reports nothing, yet
  // its events count as handled from then on.
  if (!primed) fresh.clear();
  return PaymentPoll{std::move(fresh), std::move(next)};
}

Value PaymentCursor::toValue() const {
  Value::Dict entries{{"since", iso8601String(since)}, {"seen", Value::List(seen.begin(), seen.end())},
                     {"primed", primed}};
  if (!pending.empty()) entries.emplace("pending", Value::List(pending.begin(), pending.end()));
  return Value(std::move(entries));
}

std::optional<PaymentCursor> PaymentCursor::fromValue(const Value& value) {
  const Value* since = value.find("since");
  const Value* seen = value.find("seen");
  const Value* primed = value.find("primed");
  if (!since || !since->isString() || !seen || !seen->isList() || !primed || !primed->isBool()) {
    return std::nullopt;
  }
  const auto date = parseIso8601(*since->stringPayload());
  if (!date) return std::nullopt;
  PaymentCursor cursor{*date, {}, *primed->boolPayload()};
  const auto readIds = [](const Value& list, std::vector<std::string>& ids) {
    for (const Value& id : *list.listPayload()) {
      if (!id.isString()) return false;
      ids.push_back(*id.stringPayload());
    }
    return true;
  };
  if (!readIds(*seen, cursor.seen)) return std::nullopt;
  // A missing list leaves pending empty, matching toValue, which omits it when empty. A list that
  // is present but malformed rejects the whole cursor.
  if (const Value* pending = value.find("pending")) {
    if (!pending->isList() || !readIds(*pending, cursor.pending)) return std::nullopt;
  }
  return cursor;
}

}  // namespace brindlet
