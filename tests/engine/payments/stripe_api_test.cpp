// The Stripe adapter against a fake api.stripe.com.
#include "payments/stripe_api.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/payments/adapter_test_support.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

// Drives the adapter with scripted answers and checks three things: the events it gives, the
// requests it sent, and the cursor for the next poll. A poll reads the events list page by page,
// asks for the next page with the last id it got, looks up the customers of subscription events,
// and returns the events oldest first. Feeding the returned cursor into another poll must report
// nothing twice. A failed page throws the whole poll away, while a refused customer lookup does
// not. This constant is the first request of a poll, with the brackets percent-encoded.
constexpr const char* stripeFirstPage =
    "api.stripe.com/v1/events?limit=100&created%5Bgte%5D=1772366280"
    "&types%5B%5D=charge.succeeded&types%5B%5D=charge.failed&types%5B%5D=charge.refunded"
    "&types%5B%5D=charge.dispute.created&types%5B%5D=customer.subscription.created"
    "&types%5B%5D=customer.subscription.deleted&types%5B%5D=invoice.paid&types%5B%5D=payout.paid";

// One page of Stripe events, the newest first as Stripe lists them.
constexpr const char* stripeEvents = R"({"data": [
  {"id": "evt_6", "type": "payout.paid", "created": "1772366500",
   "data": {"object": {"amount": 120000, "currency": "jpy"}}},
  {"id": "evt_5", "type": "invoice.paid", "created": 1772366450,
   "data": {"object": {"billing_reason": "subscription_cycle", "amount_paid": 1500, "currency": "usd",
     "customer_email": "bo@example.com", "customer_name": "Bo",
     "lines": {"data": [{"description": "Pro monthly"}]}, "hosted_invoice_url": "https://invoice"}}},
  {"id": "evt_5b", "type": "invoice.paid", "created": 1772366450,
   "data": {"object": {"billing_reason": "manual", "amount_paid": 1500, "currency": "usd"}}},
  {"id": "evt_4", "type": "customer.subscription.deleted", "created": 1772366440,
   "data": {"object": {"customer": "cus_1", "currency": "usd",
     "cancellation_details": {"reason": "cancellation_requested"},
     "items": {"data": [{"price": {"unit_amount": 500, "nickname": "Pro"}}]}}}},
  {"id": "evt_3", "type": "customer.subscription.created", "created": 1772366430,
   "data": {"object": {"customer": "cus_1", "currency": "usd",
     "items": {"data": [{"quantity": 3, "price": {"unit_amount": 500, "nickname": "Pro"}}]}}}},
  {"id": "evt_2", "type": "charge.dispute.created", "created": 1772366420,
   "data": {"object": {"amount": 2999, "currency": "gbp", "reason": "product_not_received"}}},
  {"id": "evt_1", "type": "charge.failed", "created": 1772366410,
   "data": {"object": {"amount": 2999, "currency": "gbp", "description": "Pro",
     "billing_details": {"email": "", "name": "Ann"}, "receipt_email": "ann@example.com",
     "outcome": {"seller_message": "The bank declined."}, "receipt_url": "https://receipt"}}},
  {"type": "charge.succeeded", "created": 1772366400, "data": {"object": {}}},
  {"id": "evt_0", "type": "charge.succeeded", "created": true, "data": {"object": {}}},
  {"id": "evt_x", "type": "customer.created", "created": 1772366400, "data": {"object": {}}}
], "has_more": false})";

// One adapter serves every poll inside a test, and a new fixture is made for each test.
struct StripeAPITest : ::testing::Test {
  FakeProviders providers;
  StripeAPI stripe;

  // The defaults give a first live poll. Passing a cursor returned earlier continues from it, as
  // the burst test does.
  PaymentPoll poll(PaymentCursor cursor = testing::primedCursor(), bool testMode = false) {
    return providers.run(stripe.poll("rk_live_key", testMode, cursor, testing::pollTime, providers.fetch()));
  }
};

TEST_F(StripeAPITest, ReadsEachKindOfEventFromOnePage) {
  providers.route([](const SeenRequest& request) {
    // The charge and invoice events carry their own name and email, but the subscription events
    // hold only a customer id, so this answer supplies "Cy" for them.
    if (request.path == "/v1/customers/cus_1") return Reply{200, R"({"email": "cy@example.com", "name": "Cy"})"};
    return Reply{200, stripeEvents};
  });
  const PaymentPoll result = poll();

  // evt_3 and evt_4 share cus_1 and cause one lookup, sent after the events page has been read.
  EXPECT_EQ(testing::targetsOf(providers.seen()),
            (std::vector<std::string>{stripeFirstPage, "api.stripe.com/v1/customers/cus_1"}));
  EXPECT_EQ(providers.seen()[0].header("Authorization"), "Bearer rk_live_key");

  // The dereference relies on the time being in range, which holds for the literals used here.
  const auto at = [](long long unix) { return *unixTime(static_cast<double>(unix)); };
  // The page lists newest first and the result is oldest first. Four entries give nothing: a
  // manual invoice, a charge without an id, one whose created is a boolean, and a type that wasn't
  // asked for. evt_6 has its time as text and still counts. evt_3 is 3 x 500 = 1500, so 15, while
  // evt_4 has no quantity and counts as one, so 5. The yen amount isn't divided. evt_1's empty
  // billing email gives way to the receipt email.
  const std::vector<PaymentEvent> expected{
      PaymentEvent({.id = "evt_1", .kind = PaymentKind::paymentFailed, .amount = 29.99,
                    .currency = "GBP", .email = "ann@example.com", .customer = "Ann",
                    .product = "Pro", .date = at(1772366410), .link = "https://receipt",
                    .note = "The bank declined."}),
      PaymentEvent({.id = "evt_2", .kind = PaymentKind::dispute, .amount = 29.99, .currency = "GBP",
                    .date = at(1772366420), .note = "product not received"}),
      PaymentEvent({.id = "evt_3", .kind = PaymentKind::subscriptionStarted, .amount = 15,
                    .currency = "USD", .email = "cy@example.com", .customer = "Cy",
                    .product = "Pro", .date = at(1772366430)}),
      PaymentEvent({.id = "evt_4", .kind = PaymentKind::subscriptionCanceled, .amount = 5,
                    .currency = "USD", .email = "cy@example.com", .customer = "Cy",
                    .product = "Pro", .date = at(1772366440), .note = "cancellation requested"}),
      PaymentEvent({.id = "evt_5", .kind = PaymentKind::subscriptionRenewed, .amount = 15,
                    .currency = "USD", .email = "bo@example.com", .customer = "Bo",
                    .product = "Pro monthly", .date = at(1772366450), .link = "https://invoice"}),
      PaymentEvent({.id = "evt_6", .kind = PaymentKind::payout, .amount = 120000, .currency = "JPY",
                    .date = at(1772366500)}),
  };
  EXPECT_EQ(result.events, expected);
  // The cursor moves to the time of the newest event, evt_6, not to the time of the poll.
  EXPECT_EQ(result.cursor.since, at(1772366500));
}

// A burst larger than one page is read to its end; a list that never ends stops at 50 pages
// and keeps `since`, so nothing older is skipped.
TEST_F(StripeAPITest, PagesToTheEndOfTheWindowAtMostFiftyTimes) {
  // Counts the requests, so each page holds a new id. The handler refers to this variable, which
  // therefore has to outlive the poll.
  int page = 0;
  providers.route([&page](const SeenRequest&) {
    ++page;
    const std::string id = "evt_p" + std::to_string(page);
    // has_more is the text "true" here and still counts as true, otherwise the poll would end
    // after one page.
    return Reply{200, R"({"has_more": "true", "data": [{"id": ")" + id +
                          R"(", "type": "payout.paid", "created": 1772366400, "data": {"object": {}}}]})"};
  });
  const PaymentPoll result = poll();
  const auto seen = testing::targetsOf(providers.seen());
  // The fake never says it is finished, so only the limit ends the loop. The assertion guards the
  // index 49 below.
  ASSERT_EQ(seen.size(), 50u);
  EXPECT_EQ(seen[0], stripeFirstPage);
  // The first request is repeated in full with the last id of the page before, so the filters stay
  // the same on every page.
  EXPECT_EQ(seen[1], std::string(stripeFirstPage) + "&starting_after=evt_p1");
  EXPECT_EQ(seen[49], std::string(stripeFirstPage) + "&starting_after=evt_p49");
  EXPECT_EQ(result.events.size(), 50u);
  EXPECT_EQ(result.cursor.since, testing::primedCursor().since);

  providers.forget();
  // An empty page ends the reading even when has_more is true, since it has no last id to continue
  // from.
  providers.route([](const SeenRequest&) { return Reply{200, R"({"has_more": true, "data": []})"}; });
  poll();
  EXPECT_EQ(providers.seen().size(), 1u);
}

// Stripe's charge keeps the refunded total; each refund event reports what it refunded.
TEST_F(StripeAPITest, ASecondPartialRefundReportsItsOwnAmount) {
  providers.route([](const SeenRequest&) {
    return Reply{200, R"({"has_more": false, "data": [
      {"id": "evt_r2", "type": "charge.refunded", "created": 1772366420,
       "data": {"object": {"amount": 9000, "amount_refunded": 5000, "currency": "usd"},
                "previous_attributes": {"amount_refunded": 3000}}},
      {"id": "evt_r1", "type": "charge.refunded", "created": 1772366410,
       "data": {"object": {"amount": 9000, "amount_refunded": 3000, "currency": "usd"},
                "previous_attributes": {"amount_refunded": 0, "refunded": false}}},
      {"id": "evt_r0", "type": "charge.refunded", "created": 1772366400,
       "data": {"object": {"amount": 700, "amount_refunded": 700, "currency": "usd"}}}]})"};
  });
  std::vector<std::optional<double>> amounts;
  for (const PaymentEvent& event : poll().events) amounts.push_back(event.amount);
  // Oldest first: evt_r0 has no earlier total, so its 700 count in full and give 7. evt_r1 is 3000
  // - 0, so 30, and evt_r2 is 5000 - 3000 = 2000, so 20. Reporting the running total instead would
  // give 50 for the last one.
  EXPECT_EQ(amounts, (std::vector<std::optional<double>>{7, 30, 20}));
}

TEST_F(StripeAPITest, ABurstOfSevenHundredEventsIsReportedWhole) {
  // 700 events a second apart, listed newest first, 100 a page.
  providers.route([](const SeenRequest& request) {
    // The number of the newest event on the page to send. Without starting_after that is 700.
    int from = 700;
    if (const auto at = request.target.find("starting_after=evt_"); at != std::string::npos) {
      // 19 is the length of "starting_after=evt_", so the number after it is read. The page begins
      // one below it: after evt_601 comes evt_600.
      from = std::stoi(request.target.substr(at + 19)) - 1;
    }
    std::string data;
    // A page runs from this number down through 100 events, so 700 to 601 first, and max stops the
    // last one at evt_1.
    for (int n = from; n > std::max(0, from - 100); --n) {
      data += std::string(data.empty() ? "" : ",") + R"({"id": "evt_)" + std::to_string(n) +
              R"(", "type": "payout.paid", "created": )" + std::to_string(1772366400 + n) +
              R"(, "data": {"object": {"amount": 1, "currency": "usd"}}})";
    }
    // There is more as long as the page doesn't reach evt_1, so the page starting at 100 is the
    // seventh and last.
    return Reply{200, R"({"has_more": )" + std::string(from > 100 ? "true" : "false") + R"(, "data": [)" + data + "]}"};
  });
  const PaymentPoll first = poll();
  EXPECT_EQ(first.events.size(), 700u);
  EXPECT_EQ(first.events.front().id, "evt_1");
  EXPECT_EQ(first.cursor.seen.size(), 700u) << "every id of the window is kept";
  // The fake ignores the created filter and lists the same 700 events again, so only the ids kept
  // in the cursor can hold them back.
  EXPECT_TRUE(poll(first.cursor).events.empty()) << "read again, none is new";
}

TEST_F(StripeAPITest, TestModeChangesNothing) {
  // Customer lookups get the events page as well, which has no name or email at its top level.
  // That does no harm, as the two polls are only compared with each other.
  providers.route([](const SeenRequest&) { return Reply{200, stripeEvents}; });
  const PaymentPoll live = poll(testing::primedCursor(), false);
  const auto liveRequests = testing::targetsOf(providers.seen());
  providers.forget();
  EXPECT_EQ(poll(testing::primedCursor(), true), live);
  // The key is the same in both polls, and neither the host nor the query may depend on the flag.
  EXPECT_EQ(testing::targetsOf(providers.seen()), liveRequests);
}

TEST_F(StripeAPITest, LooksUpEachCustomerOnceAndSurvivesARefusal) {
  providers.route([](const SeenRequest& request) {
    // The lookup only adds a name and an email, so its 403 must not end the poll the way a 403 on
    // the events list does.
    if (request.path.starts_with("/v1/customers/")) return Reply{403, "{}"};
    return Reply{200, R"({"data": [
      {"id": "a", "type": "customer.subscription.created", "created": 1772366400,
       "data": {"object": {"customer": "cus/1"}}},
      {"id": "b", "type": "customer.subscription.deleted", "created": 1772366401,
       "data": {"object": {"customer": "cus/1"}}},
      {"id": "c", "type": "customer.subscription.created", "created": 1772366402,
       "data": {"object": {"customer": ""}}}]})"};
  });
  const PaymentPoll result = poll();
  EXPECT_EQ(testing::idsOf(result.events), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(result.events[0].email, "");
  // The subscription has no items, so the amount is unknown and stays empty instead of becoming
  // zero.
  EXPECT_EQ(result.events[0].amount, std::nullopt);
  const auto seen = testing::targetsOf(providers.seen());
  // One events page and one lookup: the refusal for the first event is remembered for the second,
  // and the empty customer id of the third is never looked up.
  ASSERT_EQ(seen.size(), 2u);
  // The slash inside the id is encoded, so the id stays a single path segment.
  EXPECT_EQ(seen[1], "api.stripe.com/v1/customers/cus%2F1");
}

TEST_F(StripeAPITest, ALaterFailureDropsThePoll) {
  int page = 0;
  providers.route([&page](const SeenRequest&) {
    // The first two pages each deliver an event before the third fails. The poll throws, so those
    // events are not handed over.
    if (++page == 3) return Reply{500, "{}"};
    return Reply{200, R"({"has_more": true, "data": [{"id": "e)" + std::to_string(page) +
                          R"(", "type": "payout.paid", "created": 1772366400, "data": {"object": {}}}]})"};
  });
  EXPECT_EQ(testing::pollError(providers, stripe), PaymentError::unexpected("status 500"));

  // The status alone picks the error, as the body is the same in each row. A 500, as above, has no
  // error of its own and is named by its number.
  const struct {
    int status;
    PaymentError error;
  } cases[] = {
      {401, PaymentError::badKey()},
      {403, PaymentError::notAllowed("Allow \u201CEvents: Read\u201D on the restricted key.")},
      {429, PaymentError::rateLimited()},
  };
  for (const auto& c : cases) {
    // The handler refers to the loop's row, which works because the poll finishes within the same
    // turn of the loop.
    providers.route([&c](const SeenRequest&) { return Reply{c.status, R"({"error": {}})"}; });
    EXPECT_EQ(testing::pollError(providers, stripe), c.error) << c.status;
  }
}

TEST_F(StripeAPITest, NamesTheAccountFromItsDashboardOrBusinessProfile) {
  // The dashboard name comes first, and an empty one counts as missing, so the business name
  // follows. With both empty there is no name. The last row has a usable name in its body, but its
  // 401 gives no name, and no error is thrown.
  const struct {
    Reply reply;
    std::optional<std::string> name;
  } cases[] = {
      {{200, R"({"settings": {"dashboard": {"display_name": "Shop"}}, "business_profile": {"name": "Shop Ltd"}})"}, "Shop"},
      {{200, R"({"settings": {"dashboard": {"display_name": ""}}, "business_profile": {"name": "Shop Ltd"}})"}, "Shop Ltd"},
      {{200, R"({"business_profile": {"name": ""}})"}, std::nullopt},
      {{401, R"({"settings": {"dashboard": {"display_name": "Shop"}}})"}, std::nullopt},
  };
  for (const auto& c : cases) {
    providers.route([&c](const SeenRequest&) { return c.reply; });
    EXPECT_EQ(providers.run(stripe.accountName("rk_test_k", true, providers.fetch())), c.name);
  }
  // Test mode is on in these calls and the host is still the live one, in line with how polls
  // behave.
  for (const SeenRequest& request : providers.seen()) EXPECT_EQ(request.address(), "api.stripe.com/v1/account");
}

}  // namespace
}  // namespace brindlet
