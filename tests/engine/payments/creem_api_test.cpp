// The Creem adapter against fake Creem hosts.
#include "payments/creem_api.h"

#include <gtest/gtest.h>

#include "engine/payments/adapter_test_support.h"

namespace brindlet {
namespace {

using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

// The cutoff lies 15 minutes before the cursor's 12:00, so the poll looks back over a stretch it
// may have read already.
const std::string recentQuery = "?page_size=50&created_after=2026-03-01T11:45:00Z";

// The items of each list, by its query.
Reply creemLists(const SeenRequest& request) {
  const std::string& target = request.target;
  if (request.path == "/v1/customers") {
    // One customer lookup is refused on purpose. The poll has to go on, and the events of that
    // customer simply lack a name and an email.
    return request.target.ends_with("=cus_2") ? Reply{403, "{}"}
                                               : Reply{200, R"({"email": "cy@example.com", "name": "Cy"})"};
  }
  if (target.ends_with(recentQuery)) {
    // t1 and t2 hold the same instant, one in seconds and one in milliseconds, exactly at the
    // cutoff, and both are kept; t3 is one second earlier and is dropped. A null amount_paid falls
    // back to amount, but the 2500 paid on t5 wins over its 3000. Pending t4 gives no event.
    return {200, R"({"items": [
      {"id": "t1", "status": "paid", "created_at": 1772365500, "amount": 3000, "amount_paid": null,
       "currency": "usd", "customer": "cus_1", "description": "Pro"},
      {"id": "t2", "status": "declined", "created_at": 1772365500000, "amount": 3000, "currency": "usd",
       "customer": {"email": "ann@example.com", "name": "Ann"}},
      {"id": "t3", "status": "paid", "created_at": 1772365499, "customer": "cus_1"},
      {"id": "t4", "status": "pending", "created_at": 1772366000, "customer": "cus_3"},
      {"id": "t5", "status": "refunded", "created_at": "2026-03-01T11:50:00Z", "amount": 3000,
       "amount_paid": 2500, "currency": "usd", "customer": "cus_2"}]})"};
  }
  if (target.ends_with("status=refunded")) {
    return {200, R"({"items": [{"id": "t5", "refunded_amount": 2500, "currency": "usd", "customer": "cus_2"}]})"};
  }
  if (target.ends_with("status=partialRefund")) {
    // The amount comes as text and still counts, 500 becoming 5. The customer has a name but a
    // null email, and the expected event carries neither.
    return {200, R"({"items": [{"id": "t6", "refunded_amount": "500", "currency": "usd",
      "customer": {"email": null, "name": "Nobody"}}]})"};
  }
  if (target.ends_with("status=chargedBack")) {
    // A customer that is neither an id nor an object must be passed over without a lookup.
    return {200, R"({"items": [{"id": "t7", "amount": 1000, "currency": "usd", "customer": ["odd"]}]})"};
  }
  if (target.ends_with("subscriptions/search?page_size=50")) {
    // This query carries no date, so the adapter itself has to drop s3, which is older than the
    // cutoff. The product of s2 is a bare id, which leaves the event without a product name or an
    // amount.
    return {200, R"({"items": [
      {"id": "s1", "status": "trialing", "created_at": "2026-03-01T11:46:00Z", "customer": "cus_1",
       "product": {"name": "Pro", "price": 900, "currency": "eur"}},
      {"id": "s2", "created_at": "2026-03-01T11:46:00Z", "product": "prod_1"},
      {"id": "s3", "created_at": "2026-02-01T00:00:00Z", "product": {}}]})"};
  }
  if (target.ends_with("status=canceled")) {
    // Has no cancellation date, so the event takes the time of the poll.
    return {200, R"({"items": [{"id": "s9", "product": {"name": "Pro", "price": 900, "currency": "eur"}}]})"};
  }
  // What remains is the scheduled_cancel query. Its item names the moment of cancellation, and
  // that becomes the event's date.
  return {200, R"({"items": [{"id": "s8", "canceled_at": "2026-03-01T11:59:00Z", "product": {}}]})"};
}

// Each test gets its own fake hosts. poll() fixes the key and the instant, so only the cursor and
// the mode vary between calls.
struct CreemAPITest : ::testing::Test {
  FakeProviders providers;
  CreemAPI creem;

  PaymentPoll poll(PaymentCursor cursor, bool testMode = false) {
    return providers.run(creem.poll("creem_test_k", testMode, cursor, testing::pollTime, providers.fetch()));
  }
};

TEST_F(CreemAPITest, ReadsListsByDateAndByStatus) {
  providers.route(creemLists);
  const PaymentPoll result = poll(testing::primedCursor(), true);

  const std::string base = "test-api.creem.io/v1/";
  // The order is part of the check. Customers are looked up right after the transactions that name
  // them, and each only once: cus_1 comes back with s1, and cus_2 with the refunded t5, without a
  // second request even though cus_2 was refused. cus_3 is never asked for, since its transaction
  // gives no event.
  EXPECT_EQ(testing::targetsOf(providers.seen()),
            (std::vector<std::string>{
                base + "transactions/search" + recentQuery,
                base + "customers?customer_id=cus_1",
                base + "customers?customer_id=cus_2",
                base + "transactions/search?page_size=20&status=refunded",
                base + "transactions/search?page_size=20&status=partialRefund",
                base + "transactions/search?page_size=20&status=chargedBack",
                base + "subscriptions/search?page_size=50",
                base + "subscriptions/search?page_size=20&status=canceled",
                base + "subscriptions/search?page_size=20&status=scheduled_cancel"}));
  for (const SeenRequest& request : providers.seen()) {
    // This provider takes the key in a header of its own, so it must not also go out as a bearer
    // token.
    EXPECT_EQ(request.header("x-api-key"), "creem_test_k");
    EXPECT_EQ(request.header("Authorization"), "");
  }

  const auto at = [](const char* text) { return *Answer::date(text); };
  const Timestamp cutoff = at("2026-03-01T11:45:00Z");
  const Timestamp now = testing::pollTime;
  // Events from the two dated lists come first, merged by date, so the subscriptions of 11:46
  // stand before the payment of 11:50. Those found by status follow in the order of the requests,
  // which is why s8 of 11:59 comes after events stamped 12:05. A refund's id ends in the total
  // refunded so far.
  const std::vector<PaymentEvent> expected{
      PaymentEvent({.id = "transaction:t1", .kind = PaymentKind::payment, .amount = 30, .currency = "USD",
                    .email = "cy@example.com", .customer = "Cy", .product = "Pro", .date = cutoff}),
      PaymentEvent({.id = "transaction:t2:failed", .kind = PaymentKind::paymentFailed, .amount = 30,
                    .currency = "USD", .email = "ann@example.com", .customer = "Ann", .date = cutoff}),
      PaymentEvent({.id = "subscription:s1:started", .kind = PaymentKind::subscriptionStarted, .amount = 9,
                    .currency = "EUR", .email = "cy@example.com", .customer = "Cy", .product = "Pro",
                    .date = at("2026-03-01T11:46:00Z")}),
      PaymentEvent({.id = "subscription:s2:started", .kind = PaymentKind::subscriptionStarted,
                    .date = at("2026-03-01T11:46:00Z")}),
      PaymentEvent({.id = "transaction:t5", .kind = PaymentKind::payment, .amount = 25, .currency = "USD",
                    .date = at("2026-03-01T11:50:00Z")}),
      PaymentEvent({.id = "transaction:t5:refunded:2500", .kind = PaymentKind::refund, .amount = 25,
                    .currency = "USD", .date = now}),
      PaymentEvent({.id = "transaction:t6:refunded:500", .kind = PaymentKind::refund, .amount = 5,
                    .currency = "USD", .date = now}),
      PaymentEvent({.id = "transaction:t7:dispute", .kind = PaymentKind::dispute, .amount = 10,
                    .currency = "USD", .date = now}),
      PaymentEvent({.id = "subscription:s9:cancelled", .kind = PaymentKind::subscriptionCanceled,
                    .amount = 9, .currency = "EUR", .product = "Pro", .date = now}),
      PaymentEvent({.id = "subscription:s8:cancelled", .kind = PaymentKind::subscriptionCanceled,
                    .date = at("2026-03-01T11:59:00Z")}),
  };
  EXPECT_EQ(result.events, expected);
  // The cursor stays at 12:00 although several events carry the poll's own time, 12:05.
  EXPECT_EQ(result.cursor.since, testing::since);
}

TEST_F(CreemAPITest, ReportsEachRefundOnceAndALargerOneAgain) {
  providers.route([](const SeenRequest& request) {
    if (request.target.ends_with("status=refunded")) {
      return Reply{200, R"({"items": [{"id": "t5", "refunded_amount": 2500, "currency": "usd"}]})"};
    }
    return Reply{200, R"({"items": []})"};
  });
  // A fresh cursor reports nothing on its first poll; it only notes what is already there, so old
  // refunds don't flood in as news. The poll after it, with the same list, is silent as well.
  const PaymentPoll first = poll(PaymentCursor::fresh(testing::since));
  EXPECT_TRUE(first.events.empty());
  EXPECT_TRUE(poll(first.cursor).events.empty());

  // The same transaction now shows 3000 refunded in all instead of 2500. The total is part of the
  // event's id, so this counts as a new event.
  providers.route([](const SeenRequest& request) {
    if (request.target.ends_with("status=refunded")) {
      return Reply{200, R"({"items": [{"id": "t5", "refunded_amount": 3000, "currency": "usd"}]})"};
    }
    return Reply{200, R"({"items": []})"};
  });
  const PaymentPoll second = poll(first.cursor);
  EXPECT_EQ(testing::idsOf(second.events), std::vector<std::string>{"transaction:t5:refunded:3000"});
  // Stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(second.events.size(), 1u);
  // The event carries the difference, 3000 less 2500, which is 5 in whole units. The cursor
  // therefore has to remember the earlier total and not just the id.
  EXPECT_EQ(second.events[0].amount, 5) << "what this refund added to the 25 refunded before";
}

TEST_F(CreemAPITest, AnyRefusalOfTheKeyIsABadKeyAndALaterFailureDropsThePoll) {
  // Both statuses mean a bad key for this adapter, whereas the shared reading of answers describes
  // a 403 as a missing permission.
  for (int status : {401, 403}) {
    providers.route([status](const SeenRequest&) { return Reply{status, "{}"}; });
    EXPECT_EQ(testing::pollError(providers, creem), PaymentError::badKey());
  }
  providers.forget();
  providers.route([](const SeenRequest& request) {
    // Fails the eighth of nine requests, when events have already been gathered. The poll must end
    // in the error and not return a partial result.
    if (request.target.ends_with("status=canceled")) return Reply{500, "{}"};
    return creemLists(request);
  });
  EXPECT_EQ(testing::pollError(providers, creem), PaymentError::unexpected("status 500"));
  // Without test mode the requests go to the live host.
  EXPECT_EQ(providers.seen().back().host, "api.creem.io");
}

}  // namespace
}  // namespace brindlet
