/*
 * Turns Dodo Payments' lists into payment events for one poll. pollDodo reads payments, refunds,
 * disputes and new subscriptions from a shared cutoff, page by page, then a single page of
 * cancelled subscriptions. What the cutoff bounds goes to `dated` in the shared DodoPoll; payments
 * read again by id and cancellations go to `noticed`. The payments list must be read before the
 * pending ones, because its items are handed to that step. Payments still under way leave with the
 * returned cursor, for the next poll to read again.
 */
#include "payments/dodo_api.h"

#include <algorithm>
#include <utility>

#include "payments/adapter_support.h"
#include "payments/payment_hosts.h"
#include "payments/payment_query.h"

namespace brindlet {

namespace {

// Goes out as page_size and into the paging too, so both count with the same page length.
constexpr std::size_t dodoPageSize = 100;

// The state of one poll, passed by reference to the functions that add events. pollDodo fills it
// by position, so the order of the fields matters; readAll keeps its default there.
struct DodoPoll {
  std::string base;
  PaymentHeaders headers;
  PaymentFetch fetch;
  Timestamp now;
  std::vector<PaymentEvent> dated;
  std::vector<PaymentEvent> noticed;
  // Starts empty at each poll, so a payment stays on it only while polls still find it under way.
  std::vector<std::string> pending;  // payments not yet succeeded or failed
  bool readAll = true;  // every list bounded by the cutoff was read to its end
};

struct DodoList {
  std::string name;
  QueryItems query;
  std::string needs;  // what the key must be allowed to read the list
};

// Reads a single page and asks for no further one, and leaves readAll alone. With no refusal rule
// of its own, a 403 becomes notAllowed with the request's needs text.
asio::awaitable<std::vector<Answer>> dodoPage(const DodoPoll& poll, const DodoList& request) {
  const std::string url = paymentQuery(poll.base + "/" + request.name, request.query);
  const Answer answer = co_await Adapters::get(poll.fetch, url, poll.headers, request.needs);
  co_return answer["items"].items();
}

// The items of a list bounded by the cutoff, every page of it.
asio::awaitable<std::vector<Answer>> everyDodoItem(DodoPoll& poll, const DodoList& request) {
  const std::string base = poll.base + "/" + request.name;
  const Adapters::Paging paging{dodoPageSize, "page_number", 0};
  const Adapters::ListRead read =
      co_await Adapters::everyPage(poll.fetch, base, request.query, paging, poll.headers, request.needs);
  // Four lists share this flag: one that wasn't read to its end keeps it false for the whole poll.
  poll.readAll = poll.readAll && read.complete;
  co_return read.items;
}

// Takes only a full date and time as text; a number or a date alone gives nothing, and the callers
// then skip the item.
std::optional<Timestamp> createdAt(const Answer& item) {
  return Answer::date(item["created_at"].text());
}

// The payments among the items that succeeded or failed, into `into`; the ones still under way,
// made in the last three days, are kept to read again.
void payments(DodoPoll& poll, const std::vector<Answer>& items, std::vector<PaymentEvent>& into) {
  for (const Answer& item : items) {
    const auto date = createdAt(item);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    const std::string status = item["status"].text();
    const std::string id = item["payment_id"].text();
    // A status that is neither empty nor final means the payment may still settle. The age limit
    // keeps one that never settles from being read again forever, and the search keeps an id from
    // being added twice when the list and the second reading both hold it.
    if (!status.empty() && status != "succeeded" && status != "failed" && status != "cancelled" &&
        *date >= poll.now - Adapters::pendingFor && !id.empty() &&
        std::find(poll.pending.begin(), poll.pending.end(), id) == poll.pending.end()) {
      poll.pending.push_back(id);
    }
    // The amount is in minor units of the item's currency: 1200 is 12.00 in USD but stays 1200 in
    // JPY.
    PaymentEventFields event{.id = "payment:" + item["payment_id"].text(),
                             .amount = item["total_amount"].money(currency),
                             .currency = currency,
                             .email = item["customer"]["email"].text(),
                             .customer = item["customer"]["name"].text(),
                             .date = *date};
    if (status == "succeeded") {
      event.kind = PaymentKind::payment;
      // Copied, not moved, because a renewal sends the same fields again under another kind:
      // "payment:p1" is followed by "payment:p1:renewed".
      into.emplace_back(event);
      if (item["charge_type"].text() == "renewal") {
        event.id += ":renewed";
        event.kind = PaymentKind::subscriptionRenewed;
        into.emplace_back(std::move(event));
      }
    } else if (status == "failed") {
      // The ending keeps a failure apart from a success reported for the same payment. A cancelled
      // payment matches neither branch and gives no event.
      event.id += ":failed";
      event.kind = PaymentKind::paymentFailed;
      into.emplace_back(std::move(event));
    }
  }
}

void dodoRefunds(DodoPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    // A refund in any other state gives no event.
    if (item["status"].text() != "succeeded") continue;
    const auto date = createdAt(item);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    poll.dated.emplace_back(PaymentEventFields{.id = "refund:" + item["refund_id"].text(),
                                               .kind = PaymentKind::refund,
                                               .amount = item["amount"].money(currency),
                                               .currency = currency,
                                               .date = *date,
                                               .note = item["reason"].text()});
  }
}

void dodoDisputes(DodoPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    const auto date = createdAt(item);
    if (!date) continue;
    const std::string currency = item["currency"].text();
    // Taken whatever its state, with the stage only in the note. The id doesn't hold the stage, so
    // a dispute that moves on keeps its id.
    poll.dated.emplace_back(
        PaymentEventFields{.id = "dispute:" + item["dispute_id"].text(),
                           .kind = PaymentKind::dispute,
                           .amount = item["amount"].money(currency),
                           .currency = currency,
                           .date = *date,
                           .note = Adapters::spaced(item["dispute_stage"].text())});
  }
}

// Serves both start and end of a subscription. The ending of the id tells them apart, so the end
// isn't taken for the start already reported.
PaymentEvent dodoSubscription(const Answer& item, PaymentKind kind, Timestamp date) {
  const std::string currency = item["currency"].text();
  const bool started = kind == PaymentKind::subscriptionStarted;
  return PaymentEvent({.id = "subscription:" + item["subscription_id"].text() +
                             (started ? ":started" : ":cancelled"),
                       .kind = kind,
                       .amount = item["recurring_pre_tax_amount"].money(currency),
                       .currency = currency,
                       .email = item["customer"]["email"].text(),
                       .customer = item["customer"]["name"].text(),
                       .product = item["product_name"].text(),
                       .date = date});
}

void dodoNewSubscriptions(DodoPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    if (item["status"].text() != "active") continue;
    const auto date = createdAt(item);
    if (!date) continue;
    poll.dated.push_back(dodoSubscription(item, PaymentKind::subscriptionStarted, *date));
  }
}

void dodoCancellations(DodoPoll& poll, const std::vector<Answer>& items) {
  for (const Answer& item : items) {
    // The request already asked for cancelled ones, so the status isn't tested again. Without a
    // readable cancelled_at the event is dated at the time of the poll.
    const Timestamp date = Answer::date(item["cancelled_at"].text()).value_or(poll.now);
    poll.noticed.push_back(dodoSubscription(item, PaymentKind::subscriptionCanceled, date));
  }
}

asio::awaitable<PaymentPoll> pollDodo(std::string key, bool testMode, PaymentCursor cursor,
                                      Timestamp now, PaymentFetch fetch) {
  const std::string_view host = testMode ? PaymentHosts::dodoTest : PaymentHosts::dodoLive;
  DodoPoll poll{Adapters::https(host), Adapters::bearer(key), std::move(fetch), now, {}, {}, {}};
  const std::string size = std::to_string(dodoPageSize);
  // One query for the four dated lists, so they cover the same span of time.
  const QueryItems since{{"page_size", size},
                         {"created_at_gte", Adapters::cutoffText(cursor.since, PaymentCursor::lookback)}};

  const DodoList paid{"payments", since, "Set Payments to Read on the key."};
  const std::vector<Answer> paidItems = co_await everyDodoItem(poll, paid);
  payments(poll, paidItems, poll.dated);
  const std::string idField = "payment_id";
  const std::string needs = "Set Payments to Read on the key.";
  const std::string paymentsBase = poll.base + "/payments";
  // Payments the last poll left under way are read by their ids, since by the time they settle
  // their creation date may lie before the cutoff. The items just read go along as what is already
  // in hand.
  const std::vector<Answer> settled = co_await Adapters::readAgain(poll.fetch, paymentsBase, cursor.pending,
                                                                   paidItems, idField, poll.headers, needs);
  // Into `noticed`, because the creation date of these payments need not lie after the cutoff. One
  // that is still under way goes back to poll.pending in this call.
  payments(poll, settled, poll.noticed);
  const DodoList refunded{"refunds", since, "Set Refunds to Read on the key."};
  const std::vector<Answer> refunds = co_await everyDodoItem(poll, refunded);
  dodoRefunds(poll, refunds);
  const DodoList disputed{"disputes", since, "Set Disputes to Read on the key."};
  const std::vector<Answer> disputes = co_await everyDodoItem(poll, disputed);
  dodoDisputes(poll, disputes);
  const DodoList started{"subscriptions", since, "Set Subscriptions to Read on the key."};
  const std::vector<Answer> newSubscriptions = co_await everyDodoItem(poll, started);
  dodoNewSubscriptions(poll, newSubscriptions);
  // Asked by status without a date, because a subscription cancelled today may have been created
  // long before the cutoff.
  const DodoList canceled{"subscriptions", {{"page_size", size}, {"status", "cancelled"}},
                             "Set Subscriptions to Read on the key."};
  const std::vector<Answer> cancellations = co_await dodoPage(poll, canceled);
  dodoCancellations(poll, cancellations);
  PaymentPoll result = cursor.advanced(poll.dated, poll.noticed, now, poll.readAll);
  // Set after both calls of payments() have filled the list; it replaces whatever pending list the
  // advanced cursor carries.
  result.cursor.pending = Adapters::boundedPending(std::move(poll.pending));
  co_return result;
}

}  // namespace

const KeyAdvice& DodoAPI::keyAdvice() const {
  // The permissions match the needs texts in pollDodo, so a list added there needs its line here
  // as well.
  static const KeyAdvice advice{
      "Developer \u203A API Keys \u203A Create New Key",
      "https://app.dodopayments.com/developer/api-keys",
      {"Payments: Read", "Refunds: Read", "Disputes: Read", "Subscriptions: Read"},
      "Leave everything else on None. For a key made in test mode, switch on \u201CTest key\u201D "
      "below yourself."};
  return advice;
}

// Hands its arguments on to pollDodo, whose coroutine frame owns them while the poll runs.
asio::awaitable<PaymentPoll> DodoAPI::poll(std::string key, bool testMode, PaymentCursor cursor,
                                           Timestamp now, PaymentFetch fetch) const {
  return pollDodo(std::move(key), testMode, std::move(cursor), now, std::move(fetch));
}

}  // namespace brindlet
