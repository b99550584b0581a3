/*
 * Polls Polar by reading its lists one after another and turning their items into payment events.
 * A single PolarPoll goes through the whole poll: the readers fetch with its address and headers,
 * the converters add to its events, late-paid orders and pending ids, and `readAll` records
 * whether the bounded lists were finished. The cursor advances only after the last list. Nothing
 * here catches an error, so a list that throws ends the poll without a result or a new cursor.
 */
#include "payments/polar_api.h"

#include <algorithm>
#include <utility>

#include "payments/adapter_support.h"
#include "payments/payment_hosts.h"
#include "payments/payment_query.h"

namespace brindlet {

namespace {

using Adapters::Person;

constexpr std::string_view tokenPrefix = "polar_oat_";
// Goes out as `limit` and into the paging as well; the two have to stay equal.
constexpr std::size_t polarPageSize = 100;

// Filled by position in `pollPolar`, which leaves out `readAll` so that it keeps its default; a
// member added in between shifts the rest.
struct PolarPoll {
  std::string base;
  PaymentHeaders headers;
  PaymentFetch fetch;
  Timestamp cutoff;
  Timestamp now;
  std::vector<PaymentEvent> events;
  std::vector<PaymentEvent> noticed;  // orders paid after their creation left the window
  std::vector<std::string> pending;   // orders still waiting to be paid
  bool readAll = true;  // every list bounded by the cutoff was read to its end
};

struct PolarList {
  std::string name;
  QueryItems query;
  std::string scope;  // what the token needs to read the list
};

// The items of one list's first page.
asio::awaitable<std::vector<Answer>> polarPage(const PolarPoll& poll, const PolarList& request) {
  const std::string url = paymentQuery(poll.base + "/" + request.name + "/", request.query);
  const std::string needs = "Add the scope " + request.scope + " to the token.";
  const Answer answer = co_await Adapters::get(poll.fetch, url, poll.headers, needs);
  // Later pages aren't asked for, and `readAll` stays as it is, since it speaks only for lists
  // bounded by the cutoff.
  co_return answer["items"].items();
}

// The items of a list bounded by the cutoff, every page of it.
asio::awaitable<std::vector<Answer>> everyPolarItem(PolarPoll& poll, const PolarList& request) {
  const std::string base = poll.base + "/" + request.name + "/";
  const std::string needs = "Add the scope " + request.scope + " to the token.";
  const Adapters::Paging paging{polarPageSize, "page", 1};
  const Adapters::ListRead read =
      co_await Adapters::everyPage(poll.fetch, base, request.query, paging, poll.headers, needs);
  // Once one list stops short this stays false, whatever the later lists do.
  poll.readAll = poll.readAll && read.complete;
  co_return read.items;
}

Person polarPerson(const Answer& item) {
  return {item["customer"]["email"].text(), item["customer"]["name"].text()};
}

std::optional<Timestamp> dateOf(const Answer& field) { return Answer::date(field.text()); }

// An item of a list without a date bound of its own counts from the cutoff on.
std::optional<Timestamp> since(const PolarPoll& poll, const Answer& item) {
  // An item dated exactly at the cutoff still counts; one without a readable date is treated like
  // one that is too old.
  const auto date = dateOf(item["created_at"]);
  if (!date || *date < poll.cutoff) return std::nullopt;
  return date;
}

// The paid orders among the items, into `into`; the ones waiting to be paid, made in the last
// three days, are kept to read again.
void orders(PolarPoll& poll, const std::vector<Answer>& items, std::vector<PaymentEvent>& into) {
  // No cutoff test here: the fresh list is bounded by its query, and an order read again may have
  // been created before the window, so a test would drop it.
  for (const Answer& item : items) {
    const auto date = dateOf(item["created_at"]);
    if (!item["paid"].flag() && item["status"].text() != "paid") {
      const std::string id = item["id"].text();
      // An order still pending on a second reading is kept once more, until its creation lies
      // further back than `pendingFor`. The search avoids listing an id twice, as both calls of
      // `orders` add to the same list.
      if (item["status"].text() == "pending" && date && *date >= poll.now - Adapters::pendingFor &&
          !id.empty() && std::find(poll.pending.begin(), poll.pending.end(), id) == poll.pending.end()) {
        poll.pending.push_back(id);
      }
      continue;
    }
    if (!date) continue;
    const std::string currency = item["currency"].text();
    const Person buyer = polarPerson(item);
    std::string product = item["product"]["name"].text();
    if (product.empty()) product = item["description"].text();
    PaymentEventFields event{.id = "order:" + item["id"].text(),
                             .kind = PaymentKind::payment,
                             .amount = item["total_amount"].money(currency),
                             .currency = currency,
                             .email = buyer.email,
                             .customer = buyer.name,
                             .product = product,
                             .date = *date};
    // Copied, not moved, because a renewal reuses the fields just below. Order 42 then gives a
    // payment "order:42" and a renewal "order:42:renewed" with the same amount, so adding up both
    // kinds would count the money twice.
    into.emplace_back(event);
    if (item["billing_reason"].text() == "subscription_cycle") {
      event.id += ":renewed";
      event.kind = PaymentKind::subscriptionRenewed;
      into.emplace_back(std::move(event));
    }
  }
}

void failedPayments(PolarPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    const auto date = since(poll, item);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    std::string note = item["decline_message"].text();
    if (note.empty()) note = item["decline_reason"].text();
    poll.events.emplace_back(PaymentEventFields{.id = "payment:" + item["id"].text(),
                                                .kind = PaymentKind::paymentFailed,
                                                .amount = item["amount"].money(currency),
                                                .currency = currency,
                                                .date = *date,
                                                .note = note});
  }
}

void polarRefunds(PolarPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    // A refund that hasn't succeeded is passed over and gives an event only if a later poll finds
    // it succeeded.
    if (item["status"].text() != "succeeded") continue;
    const auto date = since(poll, item);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    poll.events.emplace_back(PaymentEventFields{.id = "refund:" + item["id"].text(),
                                                .kind = PaymentKind::refund,
                                                .amount = item["amount"].money(currency),
                                                .currency = currency,
                                                .date = *date,
                                                .note = Adapters::spaced(item["reason"].text())});
  }
}

void polarDisputes(PolarPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    const auto date = since(poll, item);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    const Person buyer = polarPerson(item);
    poll.events.emplace_back(PaymentEventFields{.id = "dispute:" + item["id"].text(),
                                                .kind = PaymentKind::dispute,
                                                .amount = item["amount"].money(currency),
                                                .currency = currency,
                                                .email = buyer.email,
                                                .customer = buyer.name,
                                                .date = *date,
                                                .note = Adapters::spaced(item["status"].text())});
  }
}

// Serves both subscription lists. `kind` and `dateField` have to match the list's query: the query
// bounds that date, so no cutoff is tested here, and the event takes the same date.
void subscriptions(PolarPoll& poll, const std::vector<Answer>& items, PaymentKind kind,
                   std::string_view dateField) {
  // Decides the id's ending, so that subscription 7 can give both "subscription:7:started" and
  // "subscription:7:cancelled" without one id standing for two events.
  const bool started = kind == PaymentKind::subscriptionStarted;
  for (const Answer& item : items) {
    const auto date = dateOf(item[dateField]);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    const Person buyer = polarPerson(item);
    poll.events.emplace_back(PaymentEventFields{
        .id = "subscription:" + item["id"].text() + (started ? ":started" : ":cancelled"),
        .kind = kind,
        .amount = item["amount"].money(currency),
        .currency = currency,
        .email = buyer.email,
        .customer = buyer.name,
        .product = item["product"]["name"].text(),
        .date = *date});
  }
}

asio::awaitable<PaymentPoll> pollPolar(std::string key, bool testMode, PaymentCursor cursor,
                                       Timestamp now, PaymentFetch fetch) {
  const std::string_view host = testMode ? PaymentHosts::polarSandbox : PaymentHosts::polarLive;
  PolarPoll poll{Adapters::https(host) + "/v1", Adapters::bearer(key), std::move(fetch),
            cursor.since - PaymentCursor::lookback, now, {}, {}, {}};
  // The same bound as `poll.cutoff`, written out for the queries; both are `since` less `lookback`
  // and have to change together.
  const std::string cutoff = Adapters::cutoffText(cursor.since, PaymentCursor::lookback);
  const std::string newest = "-created_at";
  const std::string limit = std::to_string(polarPageSize);

  const PolarList paid{"orders", {{"sorting", newest}, {"limit", limit}, {"created_after", cutoff}},
                        "orders:read"};
  const std::vector<Answer> paidItems = co_await everyPolarItem(poll, paid);
  orders(poll, paidItems, poll.events);
  const std::string idField = "id";
  const std::string needs = "Add the scope orders:read to the token.";
  const std::string ordersBase = poll.base + "/orders";
  // Orders left pending by an earlier poll may have fallen out of the list's window, so they're
  // read again by the ids in the cursor. `paidItems` goes along as what this poll has already
  // read.
  const std::vector<Answer> settled = co_await Adapters::readAgain(poll.fetch, ordersBase, cursor.pending,
                                                                   paidItems, idField, poll.headers, needs);
  orders(poll, settled, poll.noticed);
  // Payments, refunds and disputes are asked for without a date: one page of at most 20 comes, and
  // the converters drop what lies before the cutoff. Without the sorting, that page needn't hold
  // the latest.
  const PolarList failed{
      "payments", {{"sorting", newest}, {"limit", "20"}, {"status", "failed"}}, "payments:read"};
  const std::vector<Answer> failures = co_await polarPage(poll, failed);
  failedPayments(poll, failures);
  const PolarList refunded{"refunds", {{"sorting", newest}, {"limit", "20"}}, "refunds:read"};
  const std::vector<Answer> refunds = co_await polarPage(poll, refunded);
  polarRefunds(poll, refunds);
  const PolarList disputed{"disputes", {{"sorting", newest}, {"limit", "20"}}, "disputes:read"};
  const std::vector<Answer> disputes = co_await polarPage(poll, disputed);
  polarDisputes(poll, disputes);
  const PolarList started{"subscriptions", {{"limit", limit}, {"started_after", cutoff}},
                            "subscriptions:read"};
  const std::vector<Answer> newSubscriptions = co_await everyPolarItem(poll, started);
  subscriptions(poll, newSubscriptions, PaymentKind::subscriptionStarted, "started_at");
  // The same list a second time, bounded by another date: a subscription started long ago can be
  // canceled today and would be absent from the first reading.
  const PolarList canceled{"subscriptions", {{"limit", limit}, {"canceled_at_after", cutoff}},
                             "subscriptions:read"};
  const std::vector<Answer> cancellations = co_await everyPolarItem(poll, canceled);
  subscriptions(poll, cancellations, PaymentKind::subscriptionCanceled, "canceled_at");
  PaymentPoll result = cursor.advanced(poll.events, poll.noticed, now, poll.readAll);
  // Gives the new cursor the pending ids gathered in this poll, so orders since paid, or grown too
  // old, drop out.
  result.cursor.pending = Adapters::boundedPending(std::move(poll.pending));
  co_return result;
}

}  // namespace

const KeyAdvice& PolarAPI::keyAdvice() const {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The five scopes are the ones the lists in `pollPolar` need; a new list's scope belongs
  // here too.
  static const KeyAdvice advice{
      "Settings \u203A Developers \u203A Access Tokens \u203A New token",
      "https://polar.sh/dashboard",
      {"orders:read", "subscriptions:read", "payments:read", "refunds:read", "disputes:read"},
      "Tick only those five scopes. Polar's sandbox has its own tokens: switch on \u201CSandbox "
      "key\u201D below for one of those."};
  return advice;
}

std::optional<bool> PolarAPI::recognises(std::string_view key) const {
  return key.starts_with(tokenPrefix);
}

asio::awaitable<PaymentPoll> PolarAPI::poll(std::string key, bool testMode, PaymentCursor cursor,
                                            Timestamp now, PaymentFetch fetch) const {
  // The coroutine gets values and no pointer to this object, so it doesn't depend on the object's
  // life.
  return pollPolar(std::move(key), testMode, std::move(cursor), now, std::move(fetch));
}

}  // namespace brindlet
