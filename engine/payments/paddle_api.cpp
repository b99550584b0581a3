/*
 * Reads Paddle's list of events from a cutoff, oldest first, and turns the types it knows into
 * payment events. pollPaddle follows the links to further pages while they stay on its own host,
 * and readPaddleEvent handles one element at a time, looking up the customer by id for everything
 * but payouts. The events gather in the shared PaddlePoll and go to the cursor's advanced()
 * together. They carry Paddle's own event ids and dates, so nothing has to be found by status.
 */
#include "payments/paddle_api.h"

#include <utility>

#include "payments/adapter_support.h"
#include "payments/payment_hosts.h"
#include "payments/payment_query.h"

namespace brindlet {

namespace {

using Adapters::Person;

constexpr std::string_view liveKey = "pdl_live_apikey_";
constexpr std::string_view sandboxKey = "pdl_sdbx_apikey_";
constexpr std::string_view needsNotifications =
    "Allow \u201CNotifications: Read\u201D on the API key.";
// A guard against a list that never ends: 10,000 events a poll, oldest first.
constexpr int mostPages = 50;

// Paddle refuses a permission it lacks with the error code "forbidden"; any other refusal of
// 401 or 403 is the key's.
Answer::Denied deniedWith(std::string needs) {
  // The function keeps its own copy of the text, so it may outlive the caller's string. For other
  // statuses it returns nothing and the general rules decide.
  return [needs = std::move(needs)](int status, const Answer& answer) -> std::optional<PaymentError> {
    if (status != 401 && status != 403) return std::nullopt;
    if (answer["error"]["code"].text() == "forbidden") return PaymentError::notAllowed(needs);
    return PaymentError::badKey();
  };
}

// The answer of a lookup wraps the customer in "data".
Person paddleCustomer(const Answer& answer) {
  return {answer["data"]["email"].text(), answer["data"]["name"].text()};
}

// Names the first line only; a transaction without lines gives an empty text, since the lookups
// pass through missing members.
std::string productOfLines(const Answer& payload) {
  return payload["details"]["line_items"][0]["product"]["name"].text();
}

// The first item's unit price times its quantity (1 when it has none).
std::optional<double> paddleSubscriptionAmount(const Answer& payload, const std::string& currency) {
  const Answer item = payload["items"][0];
  const auto unit = item["price"]["unit_price"]["amount"].money(currency);
  // Without a readable price the event has no amount, which differs from an amount of 0. A unit
  // price of 1000 in USD with quantity 3 gives 10.00 * 3 = 30.00.
  if (!unit) return std::nullopt;
  return *unit * item["quantity"].number().value_or(1);
}

std::string subscriptionProduct(const Answer& payload) {
  const Answer item = payload["items"][0];
  const std::string product = item["product"]["name"].text();
  // Falls back to the name of the price when the product has none.
  return product.empty() ? item["price"]["name"].text() : product;
}

// The state of one poll, filled by position in pollPaddle. `customers` is handed to each lookup
// and so lasts for the whole poll.
struct PaddlePoll {
  std::string host;
  PaymentHeaders headers;
  PaymentFetch fetch;
  Adapters::Customers customers;
  std::vector<PaymentEvent> events;
};

asio::awaitable<Person> customerOfPayload(PaddlePoll& poll, const Answer& payload) {
  const std::string id = payload["customer_id"].text();
  return Adapters::customer(poll.customers, id, poll.fetch, poll.host + "/customers/" + pathSegment(id),
                            poll.headers, deniedWith(""), paddleCustomer);
}

asio::awaitable<void> readPaddleEvent(PaddlePoll& poll, const Answer& element) {
  const std::string id = element["event_id"].text();
  const auto date = Answer::date(element["occurred_at"].text());
  // Both are needed for a usable event: the id names it and the date places it in time.
  if (id.empty() || !date) co_return;
  const Answer payload = element["data"];
  const std::string currency = payload["currency_code"].text();
  const std::string type = element["event_type"].text();
  const std::string action = payload["action"].text();

  PaymentEventFields event{.id = id, .currency = currency, .date = *date};
  if (type == "transaction.completed" || type == "transaction.payment_failed") {
    const bool completed = type == "transaction.completed";
    event.kind = completed ? PaymentKind::payment : PaymentKind::paymentFailed;
    event.amount = payload["details"]["totals"]["total"].money(currency);
    event.product = productOfLines(payload);
    // The reason comes from the first entry of the payments; a completed transaction gets no note.
    if (!completed) event.note = Adapters::spaced(payload["payments"][0]["error_code"].text());
  } else if (type == "adjustment.created" && (action == "refund" || action == "chargeback")) {
    // An adjustment with any other action matches no branch and ends in the last one, without an
    // event.
    event.kind = action == "refund" ? PaymentKind::refund : PaymentKind::dispute;
    event.amount = payload["totals"]["total"].money(currency);
    event.note = payload["reason"].text();
  } else if (type == "subscription.created" || type == "subscription.canceled") {
    event.kind = type == "subscription.created" ? PaymentKind::subscriptionStarted
                                                : PaymentKind::subscriptionCanceled;
    event.amount = paddleSubscriptionAmount(payload, currency);
    event.product = subscriptionProduct(payload);
  } else if (type == "payout.paid") {
    event.kind = PaymentKind::payout;
    event.amount = payload["amount"].money(currency);
    // Added here and left at once, because a payout skips the customer lookup below.
    poll.events.emplace_back(std::move(event));
    co_return;
  } else {
    co_return;
  }
  // Types that give no event have returned by now, so they cost no request for a customer.
  const Person person = co_await customerOfPayload(poll, payload);
  event.email = person.email;
  event.customer = person.name;
  const bool renewal = type == "transaction.completed" && payload["origin"].text() == "subscription_recurring";
  // Copied, because a renewal sends the same fields again: event "e1" as the payment, then
  // "e1:renewed" as the renewal.
  poll.events.emplace_back(event);
  if (renewal) {
    event.id += ":renewed";
    event.kind = PaymentKind::subscriptionRenewed;
    poll.events.emplace_back(std::move(event));
  }
}

// Whether a next page lies on the poll's own host, where the key may go.
bool onHost(const std::string& next, std::string_view host) {
  const auto parts = splitUrl(next);
  // The headers with the key go to whatever address is followed. So it has to be https with
  // exactly this host, and a link that names a user or a port is refused, as is one that can't be
  // split.
  return parts && parts->scheme == "https" && !parts->hasUser && !parts->hasPort && parts->host == host;
}

asio::awaitable<PaymentPoll> pollPaddle(std::string key, bool testMode, PaymentCursor cursor,
                                        Timestamp now, PaymentFetch fetch) {
  const std::string_view host = testMode ? PaymentHosts::paddleSandbox : PaymentHosts::paddleLive;
  PaddlePoll poll{Adapters::https(host), Adapters::bearer(key), std::move(fetch), {}, {}};
  std::string types;
  // Joins the types with commas and puts none before the first: "a", then "a,b".
  for (std::string_view type : PaddleAPI::types) types += (types.empty() ? "" : ",") + std::string(type);
  // Only the first address is built here; later ones are taken whole from the answers.
  std::string next = paymentQuery(poll.host + "/events",
                                  {{"order_by", "id[ASC]"},
                                   {"per_page", "200"},
                                   {"event_type", types},
                                   {"from", Adapters::cutoffText(cursor.since, PaymentCursor::overlap)}});

  const std::string needs(needsNotifications);
  const Answer::Denied denied = deniedWith(needs);
  for (int pages = 0; !next.empty() && pages < mostPages; ++pages) {
    const Answer page = co_await Adapters::get(poll.fetch, next, poll.headers, needs, denied);
    for (const Answer& element : page["data"].items()) co_await readPaddleEvent(poll, element);
    const Answer pagination = page["meta"]["pagination"];
    // A link counts only while has_more is true; an empty text ends the loop.
    next = pagination["has_more"].flag() ? pagination["next"].text() : "";
    // Clearing the link ends the reading quietly, and the events gathered so far are still
    // returned.
    if (!onHost(next, host)) next.clear();
  }
  co_return cursor.advanced(poll.events, {}, now);
}

}  // namespace

const KeyAdvice& PaddleAPI::keyAdvice() const {
  static const KeyAdvice advice{
      "Developer tools \u203A Authentication \u203A API keys \u203A New API key",
      "https://vendors.paddle.com/authentication-v2",
      {"Notifications: Read", "Customers: Read (optional, for the customer's email)"},
      "Paddle keys expire, after 90 days unless you choose longer (a year at most). Brindlet will "
      "tell you when this one stops working."};
  return advice;
}

std::optional<bool> PaddleAPI::isTestKey(std::string_view key) const {
  // Neither prefix begins with the other, so the order of these tests doesn't matter.
  if (key.starts_with(sandboxKey)) return true;
  if (key.starts_with(liveKey)) return false;
  return std::nullopt;
}

std::optional<bool> PaddleAPI::recognises(std::string_view key) const {
  return key.starts_with(liveKey) || key.starts_with(sandboxKey);
}

// Hands its arguments on to pollPaddle, whose coroutine frame owns them while the poll runs.
asio::awaitable<PaymentPoll> PaddleAPI::poll(std::string key, bool testMode, PaymentCursor cursor,
                                             Timestamp now, PaymentFetch fetch) const {
  return pollPaddle(std::move(key), testMode, std::move(cursor), now, std::move(fetch));
}

}  // namespace brindlet
