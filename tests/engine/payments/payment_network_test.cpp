// The restricted fetch: only the providers' API hosts over HTTPS, requests as built, no
// redirects followed.
#include "payments/payment_network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/payments/fake_providers.h"
#include "payments/payment_error.h"

namespace brindlet {
namespace {

using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

// Checks the fetch that carries requests to payment providers, from the address check to the
// answer or the error it throws. The address rules are tested on plain strings, while the fixture
// sends real requests to FakeProviders, which answers through the handler given to route() and
// records what arrived in seen(). Its get() returns the response and errorOf() the PaymentError
// thrown instead. The last test does without the fake and points the fetch at a closed local port.
TEST(PaymentNetwork, AllowsOnlyPlainHttpsAddressesOnTheProvidersHosts) {
  // The text is matched strictly, so forms that a URL parser would treat as equal are refused too:
  // an upper-case scheme or host, the default port written out, an empty port, a trailing dot. The
  // rows with @ and # place a provider's host where it isn't the host that would be contacted.
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://api.stripe.com/v1/events?limit=100", true},
      {"https://sandbox-api.paddle.com/events", true},
      {"https://test.dodopayments.com", true},
      {"http://api.stripe.com/v1/events", false},
      {"HTTPS://api.stripe.com/v1/events", false},
      {"https://api.stripe.com:443/v1/events", false},
      {"https://api.stripe.com:/v1/events", false},
      {"https://user@api.stripe.com/v1/events", false},
      {"https://api.stripe.com@evil.example/v1/events", false},
      {"https://evil.example#@api.stripe.com", false},
      {"https://dashboard.stripe.com/apikeys", false},
      {"https://API.STRIPE.COM/v1", false},
      {"https://api.stripe.com./v1", false},
      {"https://api.stripe.com/v1/ x", false},
      {"https:api.stripe.com/v1", false},
      {"api.stripe.com/v1", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PaymentNetwork::isAllowed(c.url), c.allowed) << c.url;
}

// Each test gets a new fixture, so seen() starts empty and holds that test's requests alone.
struct PaymentNetworkTest : ::testing::Test {
  FakeProviders providers;

  PaymentResponse get(std::string url, PaymentHeaders headers = {}) {
    return providers.run(providers.fetch()(PaymentRequest{std::move(url), std::move(headers)}));
  }
  PaymentError errorOf(std::string url) {
    try {
      get(std::move(url));
    } catch (const PaymentError& error) {
      return error;
    }
    // Nothing was thrown, so the failure is recorded without stopping the test. The error returned
    // next only gives the caller a value.
    ADD_FAILURE() << "fetched " << url;
    return PaymentError::badKey();
  }
};

TEST_F(PaymentNetworkTest, SendsAGetAsBuiltAskingForJson) {
  // The reply sets a cookie so that the check for empty response headers below has something to
  // catch.
  providers.route([](const SeenRequest&) { return Reply{200, R"({"ok":true})", {{"Set-Cookie", "a=b"}}}; });
  const PaymentResponse response =
      get("https://api.polar.sh/v1/orders/../orders/?limit=100&x=%2B",
          {{"Authorization", "Bearer polar_oat_x"}, {"accept", "text/html"}});
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, R"({"ok":true})");
  EXPECT_TRUE(response.headers.empty());

  const auto seen = providers.seen();
  ASSERT_EQ(seen.size(), 1u);
  // The path and query arrive unchanged: "/../" is not resolved and %2B is not decoded.
  EXPECT_EQ(seen[0].address(), "api.polar.sh/v1/orders/../orders/?limit=100&x=%2B");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer polar_oat_x");
  // The caller's lower-case "accept: text/html" is replaced and not sent as a second header, which
  // the count of 1 confirms.
  EXPECT_EQ(seen[0].header("Accept"), "application/json");
  EXPECT_EQ(seen[0].headers.count("Accept"), 1u);
  EXPECT_EQ(seen[0].headers.count("Cookie"), 0u);
}

TEST_F(PaymentNetworkTest, GivesEveryStatusAsAnAnswerAndFollowsNoRedirect) {
  for (int status : {301, 302, 401, 403, 429, 500}) {
    providers.route([status](const SeenRequest& request) {
      // A followed redirect would land on another path and get this 200 with a different body, so
      // the status and body checks below would fail.
      if (request.path != "/v1/events") return Reply{200, R"({"followed":true})"};
      return Reply{status, R"({"status":"body"})",
                   {{"Location", "https://api.creem.io/v1/elsewhere?status=" + std::to_string(status)}}};
    });
    const PaymentResponse response = get("https://api.stripe.com/v1/events");
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, R"({"status":"body"})");
  }
  // The fake keeps the requests of the whole loop, so this covers the six statuses together.
  for (const SeenRequest& request : providers.seen()) EXPECT_EQ(request.path, "/v1/events");
}

// An answer is parsed whole, so one larger than any page of a provider is refused with the
// provider's sentence; an answer of exactly the most is taken.
TEST_F(PaymentNetworkTest, RefusesAnAnswerLargerThanAPage) {
  // Two brackets and the padding between them make exactly largestAnswer bytes that are still
  // valid JSON, an empty array.
  const std::string page = "[" + std::string(PaymentNetwork::largestAnswer - 2, ' ') + "]";
  providers.route([&page](const SeenRequest& request) {
    // Any other path gets one space more, so the two requests sit on either side of the limit.
    return Reply{200, request.path == "/v1/events" ? page : page + " "};
  });
  EXPECT_EQ(get("https://api.stripe.com/v1/events").body.size(), PaymentNetwork::largestAnswer);
  const PaymentError refused = errorOf("https://api.stripe.com/v1/charges");
  EXPECT_EQ(refused.description(), "The provider gave an answer that couldn't be read (larger than 8 MB).");
}

TEST_F(PaymentNetworkTest, RefusesOtherAddressesBeforeConnecting) {
  for (const char* url : {"http://api.stripe.com/v1/events", "https://api.stripe.com:443/v1/events",
                          "https://me@api.stripe.com/v1/events", "https://example.com/"}) {
    EXPECT_EQ(errorOf(url), PaymentError::unexpected("an address that isn't the provider's")) << url;
  }
  // A refused address must never reach a socket. The error alone would not show that, but an empty
  // record does.
  EXPECT_TRUE(providers.seen().empty());
}

TEST(PaymentNetwork, NoAnswerIsOffline) {
  // A port that was free a moment ago, and that nothing listens on.
  int closedPort = 0;
  {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still zero here, so the system picks a free one. getsockname
    // reads it back, and closing the socket leaves nobody listening there.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closedPort = ntohs(address.sin_port);
    close(probe);
  }
  auto client = std::make_shared<PooledHttpClient>(std::unique_ptr<HttpTransport>(brindlet_http_transport()), 1);
  const PaymentFetch fetch = PaymentNetwork::fetch(
      client, PaymentNetwork::TestRoute{closedPort, testing::providerCertificates().caFile()});
  asio::io_context io;
  try {
    // The address is one that isAllowed accepts, so the error comes from the failed connection and
    // not from the address check.
    testing::runCoroutine(io, fetch(PaymentRequest{"https://api.stripe.com/v1/events", {}}));
    ADD_FAILURE() << "nothing listens there";
  } catch (const PaymentError& error) {
    EXPECT_EQ(error, PaymentError::offline());
  }
}

}  // namespace
}  // namespace brindlet
