// The adapter list: keys recognised by their form, and a key tried once.
#include "payments/payment_apis.h"

#include <gtest/gtest.h>

#include "payments/payment_error.h"

#include <asio/io_context.hpp>

#include "support/run_coroutine.h"

namespace brindlet {
namespace {

// Checks how a provider's adapter is found, by provider or by the form of a key, and how a key is
// tried with it. No network is used: `answering` makes a fetch that records each request and gives
// one fixed reply, so the tests can look at what was asked. The list must follow the order of
// `allPaymentProviders`, and a lookup must return the very adapter in the list.
TEST(PaymentAPIs, ListsOneAdapterPerProviderInOrder) {
  ASSERT_EQ(PaymentAPIs::all().size(), allPaymentProviders.size());
  for (std::size_t i = 0; i < allPaymentProviders.size(); ++i) {
    EXPECT_EQ(PaymentAPIs::all()[i]->provider(), allPaymentProviders[i]);
    EXPECT_EQ(&PaymentAPIs::api(allPaymentProviders[i]), PaymentAPIs::all()[i]);
  }
}

TEST(PaymentAPIs, RecognisesKeysByTheirPublishedPrefixes) {
  // An empty `test` has two meanings: the key belongs to no known provider, or, as for Polar, its
  // prefix doesn't tell test from live. Prefixes are case-sensitive. "creem_test_abc" also starts
  // with "creem_", so the longer prefix has to decide the mode.
  const struct {
    std::string key;
    std::optional<PaymentProvider> provider;
    std::optional<bool> test;
  } cases[] = {
      {"sk_live_abc", PaymentProvider::stripe, false},
      {"sk_test_abc", PaymentProvider::stripe, true},
      {"rk_live_abc", PaymentProvider::stripe, false},
      {"rk_test_abc", PaymentProvider::stripe, true},
      {"pk_live_abc", std::nullopt, std::nullopt},
      {"SK_LIVE_abc", std::nullopt, std::nullopt},
      {"pdl_live_apikey_01abc", PaymentProvider::paddle, false},
      {"pdl_sdbx_apikey_01abc", PaymentProvider::paddle, true},
      {"polar_oat_abc", PaymentProvider::polar, std::nullopt},
      {"POLAR_OAT_abc", std::nullopt, std::nullopt},
      {"creem_abc", PaymentProvider::creem, false},
      {"creem_test_abc", PaymentProvider::creem, true},
      {"Creem_abc", std::nullopt, std::nullopt},
      {"4f3c2a1b0e9d", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaymentAPIs::provider(c.key), c.provider) << c.key;
    EXPECT_EQ(PaymentAPIs::provider("  " + c.key + "\n"), c.provider) << "trimmed " << c.key;
    // `c.provider` may be empty, and reading through an empty optional is undefined.
    if (c.provider) {
      const PaymentAPI& api = PaymentAPIs::api(*c.provider);
      EXPECT_EQ(api.isTestKey(c.key), c.test) << c.key;
      EXPECT_EQ(api.recognises(" " + c.key), false) << "the adapter itself trims nothing";
    }
  }
}

// The parameters are taken by value so that the coroutine keeps its own copies while suspended;
// `asked` is only a pointer and must outlive it. The request is recorded before the reply, so it
// can be inspected even when the caller then throws.
asio::awaitable<PaymentResponse> answer(std::vector<PaymentRequest>* asked, int status,
                                        std::string body, PaymentRequest request) {
  asked->push_back(std::move(request));
  co_return PaymentResponse::json(status, body);
}

PaymentFetch answering(std::vector<PaymentRequest>* asked, int status, std::string body) {
  // A plain lambda that calls the coroutine, rather than being one, so the running coroutine never
  // depends on the lambda's captures.
  return [=](PaymentRequest request) { return answer(asked, status, body, std::move(request)); };
}

TEST(PaymentAPIs, CheckTriesTheTrimmedKeyWithThisProvider) {
  asio::io_context io;
  const Timestamp now = *parseIso8601("2026-03-01T12:00:00Z");
  std::vector<PaymentRequest> asked;
  // A key of Stripe's form goes to Paddle all the same: `check` uses the provider it is given and
  // doesn't guess from the key.
  EXPECT_THROW(testing::runCoroutine(io, PaymentAPIs::check(PaymentProvider::paddle, " sk_live_x\n",
                                                            false, now, answering(&asked, 401, "{}"))),
               PaymentError);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].headers, (PaymentHeaders{{"Authorization", "Bearer sk_live_x"}}));
  EXPECT_TRUE(asked[0].url.starts_with("https://api.paddle.com/events?"));

  asked.clear();
  testing::runCoroutine(io, PaymentAPIs::check(PaymentProvider::dodo, "key", true, now,
                                               answering(&asked, 200, R"({"items":[]})")));
  // With every reply an empty list, the check passes without throwing and makes five requests.
  EXPECT_EQ(asked.size(), 5u);
}

TEST(PaymentAPIs, OnlyStripeAsksForAnAccountName) {
  asio::io_context io;
  // Shared by all the adapters, so the one check after the loop covers each of them.
  std::vector<PaymentRequest> asked;
  for (const PaymentAPI* api : PaymentAPIs::all()) {
    if (api->provider() == PaymentProvider::stripe) continue;
    EXPECT_EQ(testing::runCoroutine(io, api->accountName("k", false, answering(&asked, 200, "{}"))),
              std::nullopt);
  }
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace brindlet
