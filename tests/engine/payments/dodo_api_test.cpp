// The Dodo Payments adapter against fake Dodo Payments hosts.
#include "payments/dodo_api.h"

#include <gtest/gtest.h>

#include "engine/payments/adapter_test_support.h"

namespace brindlet {
namespace {

using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

// The cutoff is again 15 minutes before the cursor's 12:00. Here every dated list takes it in the
// query, so whole targets can be compared.
const std::string dated = "?page_size=100&created_at_gte=2026-03-01T11:45:00Z";

Reply dodoLists(const SeenRequest& request) {
  if (request.target == "/payments" + dated) {
    // p1 is a renewal and gives two events, a payment and a renewed subscription. p2 has an empty
    // customer and must still be reported. p3 is unfinished and gives nothing, and neither does
    // p4, whose date is a number instead of text.
    return {200, R"({"items": [
      {"payment_id": "p1", "status": "succeeded", "charge_type": "renewal", "created_at": "2026-03-01T11:50:00Z",
       "total_amount": 1999, "currency": "usd", "customer": {"email": "ann@example.com", "name": "Ann"}},
      {"payment_id": "p2", "status": "failed", "created_at": "2026-03-01T11:51:00Z", "total_amount": 500,
       "currency": "usd", "customer": {}},
      {"payment_id": "p3", "status": "processing", "created_at": "2026-03-01T11:52:00Z"},
      {"payment_id": "p4", "status": "succeeded", "created_at": 1772366000}]})"};
  }
  if (request.target == "/refunds" + dated) {
    // Only the succeeded refund is reported; the pending one gives no event.
    return {200, R"({"items": [
      {"refund_id": "r1", "status": "succeeded", "created_at": "2026-03-01T11:53:00Z", "amount": 500,
       "currency": "usd", "reason": "changed_mind"},
      {"refund_id": "r2", "status": "pending", "created_at": "2026-03-01T11:53:00Z"}]})"};
  }
  if (request.target == "/disputes" + dated) {
    // The stage becomes the event's note with its underscore turned into a space, "pre dispute",
    // while a refund's reason keeps its underscore.
    return {200, R"({"items": [{"dispute_id": "d1", "created_at": "2026-03-01T11:54:00Z", "amount": 1999,
      "currency": "usd", "dispute_stage": "pre_dispute"}]})"};
  }
  if (request.target == "/subscriptions" + dated) {
    // A subscription counts as started once it is active, so the pending s2 is left out.
    return {200, R"({"items": [
      {"subscription_id": "s1", "status": "active", "created_at": "2026-03-01T11:55:00Z",
       "recurring_pre_tax_amount": 1999, "currency": "usd", "product_name": "Pro",
       "customer": {"email": "ann@example.com", "name": "Ann"}},
      {"subscription_id": "s2", "status": "pending", "created_at": "2026-03-01T11:55:00Z"}]})"};
  }
  // Any other target gets the cancelled list. Its item has no date, so the event is stamped with
  // the time of the poll.
  return {200, R"({"items": [{"subscription_id": "s0", "recurring_pre_tax_amount": 1999, "currency": "usd",
    "product_name": "Pro"}]})"};
}

// Each test starts with fresh fake hosts, and poll() varies only the cursor and the mode.
struct DodoAPITest : ::testing::Test {
  FakeProviders providers;
  DodoAPI dodo;

  PaymentPoll poll(PaymentCursor cursor, bool testMode = false) {
    return providers.run(dodo.poll("dodo_key", testMode, cursor, testing::pollTime, providers.fetch()));
  }
};

TEST_F(DodoAPITest, ReadsFiveListsFromTheCutoff) {
  providers.route(dodoLists);
  const PaymentPoll result = poll(testing::primedCursor(), true);

  const std::string host = "test.dodopayments.com";
  // Four lists are limited by the cutoff. The cancelled one is asked for by status alone, because
  // a subscription cancelled now may have been created long before.
  EXPECT_EQ(testing::targetsOf(providers.seen()),
            (std::vector<std::string>{host + "/payments" + dated, host + "/refunds" + dated,
                                      host + "/disputes" + dated, host + "/subscriptions" + dated,
                                      host + "/subscriptions?page_size=100&status=cancelled"}));
  EXPECT_EQ(providers.seen()[0].header("Authorization"), "Bearer dodo_key");

  const auto at = [](const char* text) { return *Answer::date(text); };
  const PaymentEvent payment({.id = "payment:p1", .kind = PaymentKind::payment, .amount = 19.99,
                              .currency = "USD", .email = "ann@example.com", .customer = "Ann",
                              .date = at("2026-03-01T11:50:00Z")});
  // The renewal repeats the payment and differs only in id and kind. The ids have to differ, or
  // one of the two would look already reported.
  PaymentEvent renewal = payment;
  renewal.id = "payment:p1:renewed";
  renewal.kind = PaymentKind::subscriptionRenewed;
  // Events follow the order of the lists, each payment directly before its renewal. Amounts are
  // turned from cents into whole units, 1999 into 19.99, and currency codes into capitals.
  const std::vector<PaymentEvent> expected{
      payment,
      renewal,
      PaymentEvent({.id = "payment:p2:failed", .kind = PaymentKind::paymentFailed, .amount = 5,
                    .currency = "USD", .date = at("2026-03-01T11:51:00Z")}),
      PaymentEvent({.id = "refund:r1", .kind = PaymentKind::refund, .amount = 5, .currency = "USD",
                    .date = at("2026-03-01T11:53:00Z"), .note = "changed_mind"}),
      PaymentEvent({.id = "dispute:d1", .kind = PaymentKind::dispute, .amount = 19.99, .currency = "USD",
                    .date = at("2026-03-01T11:54:00Z"), .note = "pre dispute"}),
      PaymentEvent({.id = "subscription:s1:started", .kind = PaymentKind::subscriptionStarted,
                    .amount = 19.99, .currency = "USD", .email = "ann@example.com", .customer = "Ann",
                    .product = "Pro", .date = at("2026-03-01T11:55:00Z")}),
      PaymentEvent({.id = "subscription:s0:cancelled", .kind = PaymentKind::subscriptionCanceled,
                    .amount = 19.99, .currency = "USD", .product = "Pro", .date = testing::pollTime}),
  };
  EXPECT_EQ(result.events, expected);
}

TEST_F(DodoAPITest, ACancellationStillListedIsReportedOnce) {
  providers.route(dodoLists);
  const PaymentPoll first = poll(testing::primedCursor());
  EXPECT_EQ(first.events.back().id, "subscription:s0:cancelled");
  EXPECT_EQ(providers.seen()[0].host, "live.dodopayments.com");
  // The hosts return the same lists again, and the undated cancellation would be stamped with the
  // poll's time once more. It stays silent because the cursor returned by the first poll remembers
  // what was reported, so callers must pass that cursor on.
  EXPECT_TRUE(poll(first.cursor).events.empty());
}

TEST_F(DodoAPITest, AMissingPermissionEndsThePollAtThatList) {
  // Only the third list is refused; the payments and refunds before it are answered as usual.
  providers.route([](const SeenRequest& request) {
    if (request.path == "/disputes") return Reply{403, "{}"};
    return dodoLists(request);
  });
  // The error names the permission to change on the key, so each list needs its own hint.
  EXPECT_EQ(testing::pollError(providers, dodo), PaymentError::notAllowed("Set Disputes to Read on the key."));
  // Three requests show that the poll stopped at the disputes and never asked for the
  // subscriptions.
  EXPECT_EQ(providers.seen().size(), 3u);
}

}  // namespace
}  // namespace brindlet
