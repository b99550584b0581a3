// The Paddle adapter against fake Paddle hosts.
#include "payments/paddle_api.h"

#include <gtest/gtest.h>

#include "engine/payments/adapter_test_support.h"

namespace brindlet {
namespace {

using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

// Polls the Paddle adapter against a local server that plays the provider hosts, checking both the
// requests it sends and the events it returns. A test sets a route first, since the server answers
// from it, then polls and reads back the recorded requests. The tests cover how raw events and
// customer lookups become payment events, when a next-page link is followed, and which error a
// refused request becomes. This constant is the target expected of a poll's first request, so a
// change to the event types asked for, the page size or the window's start shows up here.
constexpr const char* firstPage =
    "/events?order_by=id%5BASC%5D&per_page=200&event_type=transaction.completed,"
    "transaction.payment_failed,adjustment.created,subscription.created,subscription.canceled,"
    "payout.paid&from=2026-03-01T11:58:00Z";

// Amounts come in minor units, as text or as a number: "2900" and 2900 in EUR both mean 29, while
// 150000 in JPY stays 150000 because yen have no smaller unit. Three entries must yield nothing:
// the credit adjustment evt_5, the payout without an event_id, and evt_9, whose date can't be
// read.
constexpr const char* events = R"({"data": [
  {"event_id": "evt_1", "event_type": "transaction.completed", "occurred_at": "2026-03-01T12:00:01.123456Z",
   "data": {"customer_id": "ctm_1", "currency_code": "eur", "origin": "subscription_recurring",
     "details": {"totals": {"total": "2900"}, "line_items": [{"product": {"name": "Pro"}}]}}},
  {"event_id": "evt_2", "event_type": "transaction.payment_failed", "occurred_at": "2026-03-01T12:00:02Z",
   "data": {"customer_id": "ctm_1", "currency_code": "EUR", "details": {"totals": {"total": 2900}},
     "payments": [{"error_code": "card_declined"}]}},
  {"event_id": "evt_3", "event_type": "adjustment.created", "occurred_at": "2026-03-01T12:00:03Z",
   "data": {"action": "refund", "customer_id": "ctm_2", "currency_code": "EUR",
     "totals": {"total": "1000"}, "reason": "asked_for_it"}},
  {"event_id": "evt_4", "event_type": "adjustment.created", "occurred_at": "2026-03-01T12:00:04Z",
   "data": {"action": "chargeback", "customer_id": "ctm_2", "currency_code": "EUR", "totals": {"total": "1000"}}},
  {"event_id": "evt_5", "event_type": "adjustment.created", "occurred_at": "2026-03-01T12:00:05Z",
   "data": {"action": "credit", "customer_id": "ctm_3", "currency_code": "EUR"}},
  {"event_id": "evt_6", "event_type": "subscription.created", "occurred_at": "2026-03-01T12:00:06Z",
   "data": {"customer_id": "ctm_1", "currency_code": "USD",
     "items": [{"quantity": 3, "price": {"name": "Monthly", "unit_price": {"amount": "500"}}, "product": {"name": ""}}]}},
  {"event_id": "evt_7", "event_type": "subscription.canceled", "occurred_at": "2026-03-01T12:00:07Z",
   "data": {"customer_id": "", "currency_code": "USD", "items": [{"price": {"unit_price": {}}, "product": {"name": "Pro"}}]}},
  {"event_id": "evt_8", "event_type": "payout.paid", "occurred_at": "2026-03-01T12:00:08Z",
   "data": {"amount": "150000", "currency_code": "JPY"}},
  {"event_type": "payout.paid", "occurred_at": "2026-03-01T12:00:09Z", "data": {}},
  {"event_id": "evt_9", "event_type": "payout.paid", "occurred_at": "yesterday", "data": {}}
], "meta": {"pagination": {"has_more": false}}})";

// GoogleTest builds a new fixture for each test, so no route or recorded request carries over from
// one test to the next.
struct PaddleAPITest : ::testing::Test {
  FakeProviders providers;
  PaddleAPI paddle;

  // Each call starts from the same primed cursor, so an earlier poll in a test can't hide events
  // from a later one. The key stays the same in both modes: the host follows `testMode`, not the
  // key's prefix.
  PaymentPoll poll(bool testMode) {
    return providers.run(
        paddle.poll("pdl_sdbx_apikey_k", testMode, testing::primedCursor(), testing::pollTime, providers.fetch()));
  }
};

// Customers are looked up once per id, not once per event: evt_1, evt_2 and evt_6 share ctm_1, and
// evt_3 and evt_4 share ctm_2.
TEST_F(PaddleAPITest, ReadsEachKindOfEventAndItsCustomersOnce) {
  providers.route([](const SeenRequest& request) {
    if (request.path == "/customers/ctm_1") return Reply{200, R"({"data": {"email": "ann@example.com", "name": "Ann"}})"};
    // A refused lookup must not lose the payment: evt_3 and evt_4 are still expected below, only
    // without email and name.
    if (request.path == "/customers/ctm_2") return Reply{403, R"({"error": {"code": "forbidden"}})"};
    return Reply{200, events};
  });
  const PaymentPoll result = poll(true);

  const std::string host = "sandbox-api.paddle.com";
  // The exact list also proves what isn't asked: ctm_3 belongs only to the skipped credit, and
  // evt_7 has an empty customer id.
  EXPECT_EQ(testing::targetsOf(providers.seen()),
            (std::vector<std::string>{host + firstPage, host + "/customers/ctm_1", host + "/customers/ctm_2"}));
  for (const SeenRequest& request : providers.seen()) {
    EXPECT_EQ(request.header("Authorization"), "Bearer pdl_sdbx_apikey_k");
  }

  const auto at = [](const char* text) { return *Answer::date(text); };
  // The currency arrives as "eur" and is reported in capitals, and the fraction of the second is
  // kept.
  const PaymentEvent payment({.id = "evt_1", .kind = PaymentKind::payment, .amount = 29, .currency = "EUR",
                              .email = "ann@example.com", .customer = "Ann", .product = "Pro",
                              .date = at("2026-03-01T12:00:01.123456Z")});
  // The origin subscription_recurring turns one transaction into two events. The renewal needs an
  // id of its own, because the cursor reports an id only once.
  PaymentEvent renewal = payment;
  renewal.id = "evt_1:renewed";
  renewal.kind = PaymentKind::subscriptionRenewed;
  // evt_6 costs 3 × 500 = 1500 cents, so 15, and takes the price's name because its product name
  // is empty. The error code card_declined becomes readable words, while the refund's reason is
  // kept as sent. evt_7 has no unit amount, so its event has none.
  const std::vector<PaymentEvent> expected{
      payment,
      renewal,
      PaymentEvent({.id = "evt_2", .kind = PaymentKind::paymentFailed, .amount = 29, .currency = "EUR",
                    .email = "ann@example.com", .customer = "Ann", .date = at("2026-03-01T12:00:02Z"),
                    .note = "card declined"}),
      PaymentEvent({.id = "evt_3", .kind = PaymentKind::refund, .amount = 10, .currency = "EUR",
                    .date = at("2026-03-01T12:00:03Z"), .note = "asked_for_it"}),
      PaymentEvent({.id = "evt_4", .kind = PaymentKind::dispute, .amount = 10, .currency = "EUR",
                    .date = at("2026-03-01T12:00:04Z")}),
      PaymentEvent({.id = "evt_6", .kind = PaymentKind::subscriptionStarted, .amount = 15, .currency = "USD",
                    .email = "ann@example.com", .customer = "Ann", .product = "Monthly",
                    .date = at("2026-03-01T12:00:06Z")}),
      PaymentEvent({.id = "evt_7", .kind = PaymentKind::subscriptionCanceled, .currency = "USD",
                    .product = "Pro", .date = at("2026-03-01T12:00:07Z")}),
      PaymentEvent({.id = "evt_8", .kind = PaymentKind::payout, .amount = 150000, .currency = "JPY",
                    .date = at("2026-03-01T12:00:08Z")}),
  };
  EXPECT_EQ(result.events, expected);
}

TEST_F(PaddleAPITest, FollowsTheNextPageOnlyOnItsOwnHostAndAtMostFiftyTimes) {
  int page = 0;
  // The nth reply points to evt_n, so request n + 1 shows which reply it followed.
  providers.route([&page](const SeenRequest&) {
    ++page;
    return Reply{200, R"({"data": [], "meta": {"pagination": {"has_more": true,
        "next": "https://api.paddle.com/events?after=evt_)" + std::to_string(page) + R"("}}})"};
  });
  poll(false);
  const auto seen = testing::targetsOf(providers.seen());
  // Every reply promises another page, so only the adapter's own limit ends the poll. The fiftieth
  // request follows evt_49, and the link to evt_50 is left alone.
  ASSERT_EQ(seen.size(), 50u);
  EXPECT_EQ(seen[0], std::string("api.paddle.com") + firstPage);
  EXPECT_EQ(seen[1], "api.paddle.com/events?after=evt_1");
  EXPECT_EQ(seen[49], "api.paddle.com/events?after=evt_49");

  // This poll is live, so even Paddle's sandbox host counts as foreign. The host must match as
  // written: naming port 443, the HTTPS default, or adding a user name is enough to stop, as is
  // plain http.
  for (const char* next : {"https://sandbox-api.paddle.com/events?after=x", "https://api.stripe.com/v1/events",
                           "https://api.paddle.com:443/events", "https://me@api.paddle.com/events",
                           "http://api.paddle.com/events", ""}) {
    // Clears the requests of the previous link, so the count below belongs to this one alone.
    providers.forget();
    providers.route([next](const SeenRequest&) {
      return Reply{200, R"({"data": [], "meta": {"pagination": {"has_more": true, "next": ")" +
                            std::string(next) + R"("}}})"};
    });
    poll(false);
    EXPECT_EQ(providers.seen().size(), 1u) << next;
  }
}

TEST_F(PaddleAPITest, TellsAMissingPermissionFromABadKey) {
  // The code in the body outweighs the status: "forbidden" means a missing permission under 401 as
  // well as 403, and authentication_malformed means a bad key even under 403. A 401 without a
  // known code falls back to a bad key, and a status with no meaning of its own is reported by
  // number.
  const struct {
    int status;
    const char* body;
    PaymentError error;
  } cases[] = {
      {403, R"({"error": {"code": "forbidden"}})",
       PaymentError::notAllowed("Allow \u201CNotifications: Read\u201D on the API key.")},
      {403, R"({"error": {"code": "authentication_malformed"}})", PaymentError::badKey()},
      {401, R"({"error": {"code": "forbidden"}})",
       PaymentError::notAllowed("Allow \u201CNotifications: Read\u201D on the API key.")},
      {401, "", PaymentError::badKey()},
      {429, "{}", PaymentError::rateLimited()},
      {404, "{}", PaymentError::unexpected("status 404")},
  };
  for (const auto& c : cases) {
    providers.route([&c](const SeenRequest&) { return Reply{c.status, c.body}; });
    EXPECT_EQ(testing::pollError(providers, paddle), c.error) << c.status << " " << c.body;
  }
}

}  // namespace
}  // namespace brindlet
