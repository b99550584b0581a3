/*
 * Polls Stripe by paging back through one list of events and turning each event it knows into a
 * payment event. One StripePoll serves the whole poll: the events read add to its `events`, and
 * subscription events also look up their customer through its `customers`. They're awaited one by
 * one, so that shared state has a single user at a time. The account's name and the key's form are
 * read apart from this, without a cursor.
 */
#include "payments/stripe_api.h"

#include <cmath>
#include <utility>

#include "payments/adapter_support.h"
#include "payments/payment_hosts.h"
#include "payments/payment_query.h"
#include "text/text.h"

namespace brindlet {

namespace {

using Adapters::Person;

constexpr std::string_view secretLive = "sk_live_";
constexpr std::string_view secretTest = "sk_test_";
constexpr std::string_view restrictedLive = "rk_live_";
constexpr std::string_view restrictedTest = "rk_test_";
constexpr std::string_view needsEvents = "Allow \u201CEvents: Read\u201D on the restricted key.";
// A guard against a list that never ends: 5,000 events a poll, after the first page.
constexpr int furthestPages = 49;

std::string api(std::string_view path) { return Adapters::https(PaymentHosts::stripe) + std::string(path); }

Person stripeCustomer(const Answer& answer) { return {answer["email"].text(), answer["name"].text()}; }

// The billing email, else the receipt's.
std::string chargeEmail(const Answer& object) {
  std::string email = object["billing_details"]["email"].text();
  return email.empty() ? object["receipt_email"].text() : email;
}

// The first item's unit amount times its quantity (1 when it has none).
std::optional<double> stripeSubscriptionAmount(const Answer& object, const std::string& currency) {
  const Answer price = object["items"]["data"][0]["price"];
  const auto unit = price["unit_amount"].money(currency);
  // No unit amount leaves the event without an amount instead of with 0. A unit amount of 5 and a
  // quantity of 3 give 15.
  if (!unit) return std::nullopt;
  return *unit * object["items"]["data"][0]["quantity"].number().value_or(1);
}

// What a refund event refunded: the charge's refunded total less the total before it (the
// event's previous attributes), so a second partial refund reports its own amount.
std::optional<double> refundedNow(const Answer& element, const std::string& currency) {
  const auto total = element["data"]["object"]["amount_refunded"].money(currency);
  if (!total) return std::nullopt;
  const auto before = element["data"]["previous_attributes"]["amount_refunded"].money(currency);
  // 30 refunded in total and 10 before gives 20; when no earlier total is recorded, the whole
  // total counts.
  return *total - before.value_or(0);
}

struct StripePoll {
  PaymentHeaders headers;
  PaymentFetch fetch;
  Adapters::Customers customers;
  std::vector<PaymentEvent> events;
};

asio::awaitable<void> readStripeEvent(StripePoll& poll, const Answer& element) {
  const std::string id = element["id"].text();
  // Without an id or a readable time the event is dropped without an error, and the rest of the
  // page goes on.
  if (id.empty()) co_return;
  const auto created = element["created"].number();
  const auto date = created ? unixTime(*created) : std::nullopt;
  if (!date) co_return;
  const Answer object = element["data"]["object"];
  const std::string currency = object["currency"].text();
  const std::string type = element["type"].text();

  // The id is the event's, not the object's, so a charge and its later refund remain two events.
  // Each branch below that keeps the event has to set `kind`.
  PaymentEventFields event{.id = id, .currency = currency, .date = *date};
  if (type == "charge.succeeded" || type == "charge.failed" || type == "charge.refunded") {
    event.kind = type == "charge.succeeded" ? PaymentKind::payment
                 : type == "charge.failed"  ? PaymentKind::paymentFailed
                                            : PaymentKind::refund;
    // A refund event carries the whole charge, whose `amount` is what was charged, not what was
    // given back.
    event.amount = type == "charge.refunded" ? refundedNow(element, currency) : object["amount"].money(currency);
    event.email = chargeEmail(object);
    event.customer = object["billing_details"]["name"].text();
    event.product = object["description"].text();
    event.link = object["receipt_url"].text();
    if (type == "charge.failed") {
      event.note = object["failure_message"].text();
      if (event.note.empty()) event.note = object["outcome"]["seller_message"].text();
    }
  } else if (type == "charge.dispute.created") {
    event.kind = PaymentKind::dispute;
    event.amount = object["amount"].money(currency);
    event.note = Adapters::spaced(object["reason"].text());
  } else if (type == "customer.subscription.created" || type == "customer.subscription.deleted") {
    const bool started = type == "customer.subscription.created";
    event.kind = started ? PaymentKind::subscriptionStarted : PaymentKind::subscriptionCanceled;
    event.amount = stripeSubscriptionAmount(object, currency);
    const std::string customerId = object["customer"].text();
    // The id is encoded as one segment, so a "/" or "?" in it can't turn this into another
    // address.
    const std::string url = api("/v1/customers/" + pathSegment(customerId));
    const Answer::Denied noRefusalOfItsOwn;
    const Person person = co_await Adapters::customer(poll.customers, customerId, poll.fetch, url,
                                                      poll.headers, noRefusalOfItsOwn, stripeCustomer);
    event.email = person.email;
    event.customer = person.name;
    event.product = object["items"]["data"][0]["price"]["nickname"].text();
    if (!started) event.note = Adapters::spaced(object["cancellation_details"]["reason"].text());
  } else if (type == "invoice.paid" && object["billing_reason"].text() == "subscription_cycle") {
    // Only invoices of a running cycle count as renewals. One paid for another reason, such as a
    // subscription's first, ends in the last branch and gives no event.
    event.kind = PaymentKind::subscriptionRenewed;
    event.amount = object["amount_paid"].money(currency);
    event.email = object["customer_email"].text();
    event.customer = object["customer_name"].text();
    event.product = object["lines"]["data"][0]["description"].text();
    event.link = object["hosted_invoice_url"].text();
  } else if (type == "payout.paid") {
    event.kind = PaymentKind::payout;
    event.amount = object["amount"].money(currency);
  } else {
    co_return;
  }
  poll.events.emplace_back(std::move(event));
}

asio::awaitable<PaymentPoll> pollStripe(std::string key, PaymentCursor cursor, Timestamp now,
                                        PaymentFetch fetch) {
  StripePoll poll{Adapters::bearer(key), std::move(fetch), {}, {}};
  // Cut to whole seconds, which for dates after 1970 moves the start earlier, not later: 1000.9 s
  // becomes 1000, so nothing at the edge is lost.
  const auto start = std::chrono::duration_cast<std::chrono::seconds>(
      (cursor.since - PaymentCursor::overlap).time_since_epoch());
  QueryItems query{{"limit", "100"}, {"created[gte]", std::to_string(start.count())}};
  // The list has to agree with the branches of `readStripeEvent`: a type asked for without a
  // branch gives no event, and a branch whose type isn't asked for has nothing to handle.
  for (std::string_view type : StripeAPI::types) query.emplace_back("types[]", type);

  const std::string needs(needsEvents);
  // Stripe lists the newest first: the poll pages back until the list ends at the window's
  // start. Stopped short, it keeps `since`, so the older events it didn't read aren't skipped.
  bool readAll = true;
  // `further` counts the pages after the first, so the page read at 49 is the fiftieth: 50 times
  // 100 is 5,000 events. Its events are still taken before the loop stops.
  for (int further = 0;; ++further) {
    const std::string url = paymentQuery(api("/v1/events"), query);
    const Answer page = co_await Adapters::get(poll.fetch, url, poll.headers, needs);
    const std::vector<Answer> data = page["data"].items();
    for (const Answer& element : data) co_await readStripeEvent(poll, element);
    if (!page["has_more"].flag() || data.empty()) break;
    const std::string last = data.back()["id"].text();
    if (last.empty() || further == furthestPages) {
      readAll = false;
      break;
    }
    // Takes off the previous "starting_after", which is the last item. In the first round there's
    // none yet, and this would remove a type instead.
    if (further > 0) query.pop_back();
    query.emplace_back("starting_after", last);
  }
  co_return cursor.advanced(poll.events, {}, now, readAll);
}

asio::awaitable<std::optional<std::string>> nameOf(std::string key, PaymentFetch fetch) {
  const std::string url = api("/v1/account");
  const PaymentHeaders headers = Adapters::bearer(key);
  const std::string needsNothing;
  // The dashboard's display name is preferred to the business name. A request that fails, whatever
  // the reason, ends in no name rather than an error.
  try {
    const Answer account = co_await Adapters::get(std::move(fetch), url, headers, needsNothing);
    for (std::string name : {account["settings"]["dashboard"]["display_name"].text(),
                             account["business_profile"]["name"].text()}) {
      if (!name.empty()) co_return name;
    }
  } catch (const std::exception&) {
  }
  co_return std::nullopt;
}

}  // namespace

const KeyAdvice& StripeAPI::keyAdvice() const {
  // The prefixes in the text repeat `restrictedLive` and `restrictedTest` and have to change with
  // them.
  static const KeyAdvice advice{
      "Developers \u203A API keys \u203A Create restricted key",
      "https://dashboard.stripe.com/apikeys/create",
      {"Events: Read",
       "Customers: Read (optional, for the customer's email on subscriptions and disputes)"},
      "Leave everything else on None. A restricted key starts rk_live_ (rk_test_ in test mode)."};
  return advice;
}

std::optional<bool> StripeAPI::isTestKey(std::string_view key) const {
  if (key.starts_with(secretTest) || key.starts_with(restrictedTest)) return true;
  if (key.starts_with(secretLive) || key.starts_with(restrictedLive)) return false;
  return std::nullopt;
}

std::optional<bool> StripeAPI::recognises(std::string_view key) const {
  // Asks whether there's an answer, not what it is: a live key gives false there and is still
  // recognised.
  return isTestKey(key).has_value();
}

asio::awaitable<std::optional<std::string>> StripeAPI::accountName(std::string key, bool,
                                                                   PaymentFetch fetch) const {
  return nameOf(std::move(key), std::move(fetch));
}

// The test switch is ignored, here and in `accountName`: both kinds of key go to the same host,
// and the key itself carries its mode.
asio::awaitable<PaymentPoll> StripeAPI::poll(std::string key, bool, PaymentCursor cursor,
                                             Timestamp now, PaymentFetch fetch) const {
  return pollStripe(std::move(key), std::move(cursor), now, std::move(fetch));
}

}  // namespace brindlet
