// The Polar adapter against fake Polar hosts.
#include "payments/polar_api.h"

#include <gtest/gtest.h>

#include "engine/payments/adapter_test_support.h"

namespace brindlet {
namespace {

using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

// The items of each list, by path.
Reply polarLists(const SeenRequest& request) {
  // An order counts when either paid is true or its status is "paid": o1 has only the status, o2
  // only the flag, and o3 has neither and gives no event. The empty product name of o1 makes its
  // description stand in.
  if (request.path == "/v1/orders/") {
    return {200, R"({"items": [
      {"id": "o1", "paid": false, "status": "paid", "created_at": "2026-03-01T11:00:00Z",
       "total_amount": 2900, "currency": "usd", "billing_reason": "subscription_cycle",
       "customer": {"email": "ann@example.com", "name": "Ann"}, "product": {"name": ""}, "description": "Pro plan"},
      {"id": "o2", "paid": true, "status": "pending", "created_at": "2026-03-01T11:59:00Z",
       "total_amount": 100, "currency": "usd", "customer": {}, "product": {"name": "Sticker"}},
      {"id": "o3", "paid": false, "status": "pending", "created_at": "2026-03-01T11:59:00Z"}]})"};
  }
  // The request for this list has no date filter, so the adapter applies the cutoff of 11:45:00
  // itself. p1 lies exactly on it and is kept, p2 is one second older and is dropped.
  if (request.path == "/v1/payments/") {
    return {200, R"({"items": [
      {"id": "p1", "created_at": "2026-03-01T11:45:00Z", "amount": 500, "currency": "eur", "decline_reason": "insufficient_funds"},
      {"id": "p2", "created_at": "2026-03-01T11:44:59Z", "amount": 500, "currency": "eur"}]})"};
  }
  // Only the refund that succeeded gives an event, the pending one doesn't. The half second in
  // r1's time must survive parsing.
  if (request.path == "/v1/refunds/") {
    return {200, R"({"items": [
      {"id": "r1", "status": "succeeded", "created_at": "2026-03-01T11:50:00.5Z", "amount": 700, "currency": "usd", "reason": "customer_request"},
      {"id": "r2", "status": "pending", "created_at": "2026-03-01T11:50:00Z"}]})"};
  }
  if (request.path == "/v1/disputes/") {
    return {200, R"({"items": [{"id": "d1", "status": "needs_response", "created_at": "2026-03-01T11:55:00Z",
      "amount": 2900, "currency": "usd", "customer": {"email": "bo@example.com", "name": "Bo"}}]})"};
  }
  // Both subscription requests use the same path, so the query tells them apart. Any other path
  // also falls through to the cancelled list below. s2 has no start time and gives no event.
  if (request.target.find("started_after") != std::string::npos) {
    return {200, R"({"items": [{"id": "s1", "started_at": "2026-02-01T00:00:00Z", "amount": 900,
      "currency": "usd", "product": {"name": "Pro"}}, {"id": "s2"}]})"};
  }
  return {200, R"({"items": [{"id": "s1", "canceled_at": "2026-03-01T11:58:00Z", "amount": 900,
    "currency": "usd", "product": {"name": "Pro"}}]})"};
}

struct PolarAPITest : ::testing::Test {
  FakeProviders providers;
  PolarAPI polar;

  // Polls at a fixed time with a cursor already primed, so the cutoff and the expected requests
  // are the same on every run.
  PaymentPoll poll(bool testMode) {
    return providers.run(
        polar.poll("polar_oat_k", testMode, testing::primedCursor(), testing::pollTime, providers.fetch()));
  }
};

TEST_F(PolarAPITest, ReadsSixListsFromTheCutoff) {
  providers.route(polarLists);
  const PaymentPoll result = poll(false);

  const std::string base = "api.polar.sh/v1/";
  const std::string cutoff = "2026-03-01T11:45:00Z";
  // The order matters as well as the content, because a poll stops at the first list that is
  // refused. Only the orders and subscriptions requests carry the cutoff.
  EXPECT_EQ(testing::targetsOf(providers.seen()),
            (std::vector<std::string>{
                base + "orders/?sorting=-created_at&limit=100&created_after=" + cutoff,
                base + "payments/?sorting=-created_at&limit=20&status=failed",
                base + "refunds/?sorting=-created_at&limit=20",
                base + "disputes/?sorting=-created_at&limit=20",
                base + "subscriptions/?limit=100&started_after=" + cutoff,
                base + "subscriptions/?limit=100&canceled_at_after=" + cutoff}));
  EXPECT_EQ(providers.seen()[0].header("Authorization"), "Bearer polar_oat_k");

  // The dereference needs a text that parses as a date, so use it with valid literals only.
  const auto at = [](const char* text) { return *Answer::date(text); };
  // o1 is dated 11:00, before the cutoff, and is still reported: for orders the created_after
  // filter in the request decides, with no second check on the answer. The same holds for the
  // subscription started in February. 2900 minor units become 29.
  const PaymentEvent order({.id = "order:o1", .kind = PaymentKind::payment, .amount = 29, .currency = "USD",
                            .email = "ann@example.com", .customer = "Ann", .product = "Pro plan",
                            .date = at("2026-03-01T11:00:00Z")});
  // An order billed for "subscription_cycle" gives two events, the payment and the renewal. They
  // differ in kind and in the id's suffix, so neither is taken for a repeat of the other.
  PaymentEvent renewal = order;
  renewal.id = "order:o1:renewed";
  renewal.kind = PaymentKind::subscriptionRenewed;
  // Events of the six lists are merged oldest first, so the start from the fifth list leads and o2
  // from the first list comes last. The notes of refunds and disputes have underscores turned into
  // spaces, while a decline reason stays as it came.
  const std::vector<PaymentEvent> expected{
      PaymentEvent({.id = "subscription:s1:started", .kind = PaymentKind::subscriptionStarted, .amount = 9,
                    .currency = "USD", .product = "Pro", .date = at("2026-02-01T00:00:00Z")}),
      order,
      renewal,
      PaymentEvent({.id = "payment:p1", .kind = PaymentKind::paymentFailed, .amount = 5, .currency = "EUR",
                    .date = at("2026-03-01T11:45:00Z"), .note = "insufficient_funds"}),
      PaymentEvent({.id = "refund:r1", .kind = PaymentKind::refund, .amount = 7, .currency = "USD",
                    .date = at("2026-03-01T11:50:00.5Z"), .note = "customer request"}),
      PaymentEvent({.id = "dispute:d1", .kind = PaymentKind::dispute, .amount = 29, .currency = "USD",
                    .email = "bo@example.com", .customer = "Bo", .date = at("2026-03-01T11:55:00Z"),
                    .note = "needs response"}),
      PaymentEvent({.id = "subscription:s1:cancelled", .kind = PaymentKind::subscriptionCanceled,
                    .amount = 9, .currency = "USD", .product = "Pro", .date = at("2026-03-01T11:58:00Z")}),
      PaymentEvent({.id = "order:o2", .kind = PaymentKind::payment, .amount = 1, .currency = "USD",
                    .product = "Sticker", .date = at("2026-03-01T11:59:00Z")}),
  };
  EXPECT_EQ(result.events, expected);
}

TEST_F(PolarAPITest, TestModeChangesOnlyTheHost) {
  providers.route(polarLists);
  poll(true);
  for (const SeenRequest& request : providers.seen()) EXPECT_EQ(request.host, "sandbox-api.polar.sh");
  // The loop above would pass with no requests at all, so the count shows that the six lists were
  // read.
  EXPECT_EQ(providers.seen().size(), 6u);
}

TEST_F(PolarAPITest, AMissingScopeEndsThePollAtThatList) {
  providers.route([](const SeenRequest& request) {
    // Refunds are the third list, so two lists have already been answered when the refusal comes.
    if (request.path == "/v1/refunds/") return Reply{403, "{}"};
    return polarLists(request);
  });
  EXPECT_EQ(testing::pollError(providers, polar),
            PaymentError::notAllowed("Add the scope refunds:read to the token."));
  // The poll throws at the refusal: disputes and subscriptions are never asked for, and the error
  // names the scope of the list that failed.
  EXPECT_EQ(providers.seen().size(), 3u);

  // An items value that is an object and not an array is read as an empty list, not as an error.
  providers.route([](const SeenRequest&) { return Reply{200, R"({"items": {}})"}; });
  const PaymentPoll empty = poll(false);
  EXPECT_TRUE(empty.events.empty());
  // With no events there is no newer date to move to, so the cursor keeps its start.
  EXPECT_EQ(empty.cursor.since, testing::since);
}

}  // namespace
}  // namespace brindlet
