/*
 * Turns Creem's transactions and subscriptions into payment events for one poll. pollCreem reads
 * one list after another and hands each to a function that builds events in the shared CreemPoll:
 * items created at or after the cutoff go to `dated`, items found by their status go to `noticed`.
 * The seen ids copied from the cursor let a further refund report only what it added. At the end
 * the cursor's advanced() turns both lists, with word of whether the bounded list was read whole,
 * into the result.
 */
#include "payments/creem_api.h"

#include <algorithm>
#include <utility>

#include "payments/adapter_support.h"
#include "payments/payment_hosts.h"
#include "payments/payment_query.h"

namespace brindlet {

namespace {

using Adapters::Person;

// Also the beginning of testKey, so a key has to be compared with testKey first.
constexpr std::string_view apiKey = "creem_";
constexpr std::string_view testKey = "creem_test_";
constexpr std::string_view needsRead = "The key needs read access.";
// Goes out as page_size and into the paging too, so both count with the same page length.
constexpr std::size_t recentPageSize = 50;

// Creem answers a key it refuses with 401 or 403 alike.
std::optional<PaymentError> denied(int status, const Answer&) {
  // Under the general rules a 403 would become notAllowed with the needs text. Returning nothing
  // leaves 429 and the other statuses to those rules.
  if (status == 401 || status == 403) return PaymentError::badKey();
  return std::nullopt;
}

// The state of one poll, passed by reference through its coroutines. pollCreem fills it by
// position, so a field added or moved here must be matched there; readAll is left out there and
// keeps its default.
struct CreemPoll {
  std::string base;
  PaymentHeaders headers;
  PaymentFetch fetch;
  Timestamp cutoff;
  Timestamp now;
  Adapters::Customers customers;
  std::vector<PaymentEvent> dated;
  // Found by status, with no check of the creation date; dated at the poll's time, or at
  // canceled_at for a cancellation that has one.
  std::vector<PaymentEvent> noticed;
  std::vector<std::string> seen;  // the cursor's
  bool readAll = true;            // the list bounded by the cutoff was read to its end
};

struct CreemList {
  std::string path;
  QueryItems query;
};

// Reads a single page and asks for no further one; an answer without an "items" list gives no
// items. It leaves readAll alone, because that flag speaks only for the list bounded by the
// cutoff.
asio::awaitable<std::vector<Answer>> creemPage(const CreemPoll& poll, const CreemList& request) {
  const std::string url = paymentQuery(poll.base + "/" + request.path, request.query);
  const std::string needs(needsRead);
  const Answer::Denied refusal = denied;
  const Answer answer = co_await Adapters::get(poll.fetch, url, poll.headers, needs, refusal);
  co_return answer["items"].items();
}

// The items of a list bounded by the cutoff, every page of it.
asio::awaitable<std::vector<Answer>> everyCreemItem(CreemPoll& poll, const CreemList& request) {
  const std::string base = poll.base + "/" + request.path;
  const std::string needs(needsRead);
  const Answer::Denied refusal = denied;
  const Adapters::Paging paging{recentPageSize, "page_number", 1};
  const Adapters::ListRead read =
      co_await Adapters::everyPage(poll.fetch, base, request.query, paging, poll.headers, needs, refusal);
  // Once false it stays false for the rest of the poll, whatever is read later.
  poll.readAll = poll.readAll && read.complete;
  co_return read.items;
}

// Expects email and name at the top level, which serves both a customer embedded in an item and
// the answer of a lookup by id.
Person personOf(const Answer& answer) { return {answer["email"].text(), answer["name"].text()}; }

// A customer given as an object with its email, or as an id to look up.
asio::awaitable<Person> creemPerson(CreemPoll& poll, Answer customer) {
  const Value& value = customer.value();
  if (value.isDict()) {
    // An object without an email gives an empty person, even when it has a name, and no lookup is
    // made for it.
    const Value* email = value.find("email");
    if (!email || email->isNull()) co_return Person{};
    co_return personOf(customer);
  }
  // A list or a missing customer holds no id to look up, so the event goes out without a person.
  if (value.isList() || value.isNull()) co_return Person{};
  const std::string id = value.stringValue();
  const QueryItems query{{"customer_id", id}};
  const std::string url = paymentQuery(poll.base + "/customers", query);
  const Answer::Denied refusal = denied;
  co_return co_await Adapters::customer(poll.customers, id, poll.fetch, url, poll.headers, refusal,
                                        personOf);
}

// Builds the event of a transaction. The caller gives id, amount and date because these differ by
// kind, while currency, customer and product come from the item. The amount is in minor units of
// that currency: 2999 with "USD" becomes 29.99, and an amount that isn't a number leaves the event
// without one. The answers are taken by value, so the coroutine owns them while it waits for the
// customer.
asio::awaitable<PaymentEvent> transaction(CreemPoll& poll, Answer item, PaymentKind kind, std::string id,
                                          Answer amount, Timestamp date) {
  const std::string currency = item["currency"].text();
  const Answer customer = item["customer"];
  const Person buyer = co_await creemPerson(poll, customer);
  co_return PaymentEvent({.id = std::move(id),
                          .kind = kind,
                          .amount = amount.money(currency),
                          .currency = currency,
                          .email = buyer.email,
                          .customer = buyer.name,
                          .product = item["description"].text(),
                          .date = date});
}

// Price and currency come from the product inside the subscription, not from the subscription
// itself. The ending of the id keeps start and end apart: id "s1" gives "subscription:s1:started"
// and "subscription:s1:cancelled".
asio::awaitable<PaymentEvent> creemSubscription(CreemPoll& poll, Answer item, PaymentKind kind,
                                                Timestamp date) {
  const Answer product = item["product"];
  const std::string currency = product["currency"].text();
  const bool started = kind == PaymentKind::subscriptionStarted;
  const Answer customer = item["customer"];
  const Person buyer = co_await creemPerson(poll, customer);
  co_return PaymentEvent({.id = "subscription:" + item["id"].text() + (started ? ":started" : ":cancelled"),
                          .kind = kind,
                          .amount = product["price"].money(currency),
                          .currency = currency,
                          .email = buyer.email,
                          .customer = buyer.name,
                          .product = product["name"].text(),
                          .date = date});
}

// A dated item counts from the cutoff on.
std::optional<Timestamp> dated(const CreemPoll& poll, const Answer& item) {
  const auto date = item["created_at"].anyDate();
  // An item without a readable date can't be placed against the cutoff, so it is left out like one
  // that is too old.
  if (!date || *date < poll.cutoff) return std::nullopt;
  return date;
}

asio::awaitable<void> recentTransactions(CreemPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    const auto date = dated(poll, item);
    if (!date) continue;
    const std::string id = "transaction:" + item["id"].text();
    const std::string status = item["status"].text();
    // A transaction refunded or charged back was paid first, so it still counts as a payment here;
    // creemRefunds and chargeBacks add their own events under other ids. A status in neither group
    // adds nothing.
    if (status == "paid" || status == "refunded" || status == "partialRefund" ||
        status == "chargedBack" || status == "chargeback") {
      const Answer paid = item["amount_paid"];
      // Only a missing amount_paid falls back to the amount; a paid amount of 0 stays 0.
      const Answer amount = paid.value().isNull() ? item["amount"] : paid;
      PaymentEvent event = co_await transaction(poll, item, PaymentKind::payment, id, amount, *date);
      poll.dated.push_back(std::move(event));
    } else if (status == "declined" || status == "uncollectible") {
      // The ending keeps the failure apart from a payment the same transaction may report later
      // under the plain id.
      const std::string failedId = id + ":failed";
      const Answer amount = item["amount"];
      PaymentEvent event = co_await transaction(poll, item, PaymentKind::paymentFailed, failedId, amount, *date);
      poll.dated.push_back(std::move(event));
    }
  }
}

// The refunded total reported last for a transaction, from the ids of its refunds already
// handled ("transaction:<id>:refunded:<total>"); 0 when none was.
double reportedRefunds(const CreemPoll& poll, const std::string& prefix, double total) {
  double reported = 0;
  for (const std::string& seen : poll.seen) {
    if (!seen.starts_with(prefix)) continue;
    // What follows the prefix is a total in its text form; an ending that doesn't read as a number
    // is passed over.
    const std::optional<double> earlier = Answer(Value(seen.substr(prefix.size()))).number();
    // Only totals below the present one count. With 500 and 1200 seen, a total of 2000 gives 1200,
    // and a total of 1200 met again gives 500, so it yields the same amount as the first time
    // instead of 0.
    if (earlier && *earlier < total) reported = std::max(reported, *earlier);
  }
  return reported;
}

asio::awaitable<void> creemRefunds(CreemPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    const std::string refunded = item["refunded_amount"].text();
    const std::string prefix = "transaction:" + item["id"].text() + ":refunded:";
    // The total is part of the id, so a further partial refund is a new event:
    // "transaction:t1:refunded:500", later "transaction:t1:refunded:1200".
    const std::string id = prefix + refunded;
    // Creem keeps the refunded total: a further partial refund reports what it added.
    const std::optional<double> total = item["refunded_amount"].number();
    // In that example the second event carries 1200 - 500 = 700 minor units. A total that isn't a
    // number is passed on as it is and gives an event without an amount.
    const Answer amount =
        total ? Answer(Value(*total - reportedRefunds(poll, prefix, *total))) : item["refunded_amount"];
    PaymentEvent event = co_await transaction(poll, item, PaymentKind::refund, id, amount, poll.now);
    poll.noticed.push_back(std::move(event));
  }
}

asio::awaitable<void> chargeBacks(CreemPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    // The id holds no amount, so a transaction has one dispute id however often the list shows it.
    const std::string id = "transaction:" + item["id"].text() + ":dispute";
    const Answer amount = item["amount"];
    PaymentEvent event = co_await transaction(poll, item, PaymentKind::dispute, id, amount, poll.now);
    poll.noticed.push_back(std::move(event));
  }
}

asio::awaitable<void> creemNewSubscriptions(CreemPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    // The request for this list carries no date, so older subscriptions are dropped here.
    const auto date = dated(poll, item);
    if (!date) continue;
    PaymentEvent event = co_await creemSubscription(poll, item, PaymentKind::subscriptionStarted, *date);
    poll.dated.push_back(std::move(event));
  }
}

asio::awaitable<void> creemCancellations(CreemPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    // Without a readable canceled_at the cancellation is dated at the time of the poll.
    const Timestamp date = item["canceled_at"].anyDate().value_or(poll.now);
    PaymentEvent event = co_await creemSubscription(poll, item, PaymentKind::subscriptionCanceled, date);
    poll.noticed.push_back(std::move(event));
  }
}

asio::awaitable<PaymentPoll> pollCreem(std::string key, bool testMode, PaymentCursor cursor,
                                       Timestamp now, PaymentFetch fetch) {
  const std::string_view host = testMode ? PaymentHosts::creemTest : PaymentHosts::creemLive;
  // `seen` is a copy, because the cursor itself is needed again at the end.
  CreemPoll poll{Adapters::https(host) + "/v1",
            {{"x-api-key", key}},
            std::move(fetch),
            cursor.since - PaymentCursor::lookback,
            now,
            {},
            {},
            {},
            cursor.seen};
  const std::string cutoff = Adapters::cutoffText(cursor.since, PaymentCursor::lookback);
  const std::string transactions = "transactions/search";
  const std::string subscriptionList = "subscriptions/search";

  const std::string recentSize = std::to_string(recentPageSize);
  const CreemList recent{transactions, {{"page_size", recentSize}, {"created_after", cutoff}}};
  const std::vector<Answer> recentItems = co_await everyCreemItem(poll, recent);
  co_await recentTransactions(poll, recentItems);
  // Asked by status, because a refund made today may belong to a transaction created long before
  // the cutoff.
  for (std::string_view status : {"refunded", "partialRefund"}) {
    const CreemList refunded{transactions, {{"page_size", "20"}, {"status", std::string(status)}}};
    const std::vector<Answer> refundedItems = co_await creemPage(poll, refunded);
    co_await creemRefunds(poll, refundedItems);
  }
  const CreemList chargedBack{transactions, {{"page_size", "20"}, {"status", "chargedBack"}}};
  const std::vector<Answer> chargedBackItems = co_await creemPage(poll, chargedBack);
  co_await chargeBacks(poll, chargedBackItems);
  const CreemList created{subscriptionList, {{"page_size", "50"}}};
  const std::vector<Answer> createdItems = co_await creemPage(poll, created);
  co_await creemNewSubscriptions(poll, createdItems);
  // Both statuses lead to the same ":cancelled" id, so a subscription first scheduled to end and
  // later ended doesn't get a second one.
  for (std::string_view status : {"canceled", "scheduled_cancel"}) {
    const CreemList canceled{subscriptionList, {{"page_size", "20"}, {"status", std::string(status)}}};
    const std::vector<Answer> canceledItems = co_await creemPage(poll, canceled);
    co_await creemCancellations(poll, canceledItems);
  }
  co_return cursor.advanced(poll.dated, poll.noticed, now, poll.readAll);
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers.
const KeyAdvice& CreemAPI::keyAdvice() const {
  static const KeyAdvice advice{
      "Developers \u203A API Keys \u203A Create API key",
      "https://www.creem.io/dashboard/developers",
      {"Read access to transactions, subscriptions and customers, if Creem offers a choice when you "
       "make the key"},
      "Creem's documentation doesn't describe read-only keys. If the key you make has full access, "
      "treat it with care: Brindlet only ever reads with it."};
  return advice;
}

std::optional<bool> CreemAPI::isTestKey(std::string_view key) const {
  // Must come before the next test: "creem_test_ab" also starts with "creem_" and would otherwise
  // pass for a live key.
  if (key.starts_with(testKey)) return true;
  if (key.starts_with(apiKey)) return false;
  return std::nullopt;
}

std::optional<bool> CreemAPI::recognises(std::string_view key) const {
  return key.starts_with(apiKey);
}

// Not a coroutine itself: it moves its arguments into pollCreem, whose frame owns them, so the
// running poll doesn't use this object.
asio::awaitable<PaymentPoll> CreemAPI::poll(std::string key, bool testMode, PaymentCursor cursor,
                                            Timestamp now, PaymentFetch fetch) const {
  return pollCreem(std::move(key), testMode, std::move(cursor), now, std::move(fetch));
}

}  // namespace brindlet
