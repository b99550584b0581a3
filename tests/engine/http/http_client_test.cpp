/*
 * Checks what an HTTP client puts on the wire, what it gives back and how it fails, using servers
 * that the tests start themselves. A routing server is used where the reply matters, and a raw
 * peer with a canned reply where the exact request text matters or where it must be shown that
 * nothing was contacted. The fixture owns one pooled client and turns its coroutine into a plain
 * call, so a test builds a request, sends it and reads either the response or the text of the
 * failure. The last test goes through the on-demand client instead and needs no fixture.
 */
#include "http/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "http/pooled_http_client.h"
#include "support/local_http_server.h"
#include "support/raw_http_peer.h"
#include "support/run_coroutine.h"
#include "http/on_demand_http_client.h"

namespace brindlet {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using namespace std::chrono_literals;

using testing::okReply;

HttpRequest request(std::string url, std::string method = "GET",
                    std::vector<HttpHeader> headers = {}, std::string body = {},
                    std::chrono::milliseconds timeout = 0ms) {
  HttpRequest r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.body = std::move(body);
  r.timeout = timeout;
  return r;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Runs the coroutine to its end on a context made for this call. The client outlives that
  // context, so within one test it must cope with a new context for each request.
  HttpResponse send(HttpRequest request, CancellationToken token = {}) {
    asio::io_context context;
    return testing::runCoroutine(context, client.send(std::move(request), std::move(token)));
  }

  // Gives the description of a BrindletError. If the request succeeds, the test is marked as
  // failed but goes on, and the empty text returned will usually fail the caller's comparison as
  // well.
  std::string failureOf(HttpRequest request) {
    try {
      send(std::move(request));
    } catch (const BrindletError& error) {
      return error.description();
    }
    ADD_FAILURE() << "the request did not fail";
    return {};
  }

  // The unique_ptr takes ownership of the transport, so the client is the one to release it when
  // the fixture goes.
  PooledHttpClient client{std::unique_ptr<HttpTransport>(brindlet_http_transport()), 2};
};

TEST_F(HttpClientTest, GivesTheStatusHeadersAndBodyOfAnyAnswer) {
  testing::LocalHttpServer server;
  server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Answer", "42");
    res.set_content("hello there", "text/plain");
  });
  server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("gone", "text/plain");
  });
  server.start();

  const HttpResponse hello = send(request(server.url("/hello")));
  EXPECT_EQ(hello.status, 200);
  EXPECT_EQ(hello.body, "hello there");
  EXPECT_THAT(hello.headers, ::testing::Contains(HttpHeader{"X-Answer", "42"}));

  // A 404 is an answer like any other: send must return it with its body rather than throw.
  const HttpResponse missing = send(request(server.url("/missing")));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "gone");
}

TEST_F(HttpClientTest, PutsMethodHeadersAndBodyOnTheWireAsGiven) {
  struct Case {
    std::string method;
    std::string body;
    std::string requestLine;
  };
  // The method goes out in the case it was given, so get stays get, and an empty method becomes
  // GET. A body is sent even with GET.
  const std::vector<Case> cases = {
      {"get", "", "get /path HTTP/1.1\r\n"},
      {"", "", "GET /path HTTP/1.1\r\n"},
      {"GET", "sent anyway", "GET /path HTTP/1.1\r\n"},
      {"POST", "", "POST /path HTTP/1.1\r\n"},
      {"PATCH", "{\"a\":1}", "PATCH /path HTTP/1.1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " with body \"" + c.body + "\"");
    // A new peer for each case keeps the recorded request from mixing with that of the case
    // before.
    testing::RawHttpPeer peer(okReply);
    const HttpResponse response = send(
        request(peer.url("/path"), c.method, {{"Accept", "text/plain"}, {"X-Empty", ""}}, c.body));
    EXPECT_EQ(response.body, "ok");
    // From here on this name hides the helper function request, so the helper has to be called
    // above this line.
    const std::string request = peer.request();
    EXPECT_THAT(request, StartsWith(c.requestLine));
    EXPECT_THAT(request, HasSubstr("\r\nAccept: text/plain\r\n"));
    // A header with an empty value is still sent, with nothing between the colon and the line
    // break.
    EXPECT_THAT(request, HasSubstr("\r\nX-Empty:\r\n"));
    // The client must not add a content type of its own, even for the cases that have a body.
    EXPECT_THAT(request, Not(HasSubstr("Content-Type")));
    EXPECT_THAT(request, Not(HasSubstr("Expect")));
    // The body follows the blank line that ends the headers. With an empty body the request has to
    // end in that blank line.
    EXPECT_THAT(request, ::testing::EndsWith("\r\n\r\n" + c.body));
  }
}

TEST_F(HttpClientTest, KeepsAGivenContentType) {
  testing::RawHttpPeer peer(okReply);
  send(request(peer.url("/"), "POST", {{"content-type", "application/json"}}, "{}"));
  // The header's name keeps its small letters, just as it was given.
  EXPECT_THAT(peer.request(), HasSubstr("\r\ncontent-type: application/json\r\n"));
}

TEST_F(HttpClientTest, FollowsRedirectsAndGivesOnlyTheFinalAnswer) {
  testing::LocalHttpServer server;
  server.routes().Get("/old", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Old", "1");
    res.set_redirect("/new");
  });
  server.routes().Get("/new", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-New", "1");
    res.set_content("[1,2]", "application/json");
  });
  server.start();

  const HttpResponse response = send(request(server.url("/old")));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "[1,2]");
  EXPECT_THAT(response.headers, ::testing::Contains(HttpHeader{"X-New", "1"}));
  // X-Old was set on the redirect itself, so finding it here would mean that headers of both
  // answers had been mixed.
  EXPECT_THAT(response.headers,
              Not(::testing::Contains(::testing::Field(&HttpHeader::name, "X-Old"))));
}

TEST_F(HttpClientTest, ABodyLimitStopsReadingThereAndSaysSo) {
  testing::LocalHttpServer server;
  server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(std::string(300000, 'x'), "text/plain");
  });
  server.start();
  // The body has 300000 characters. A limit of 299999 cuts off one, a limit of exactly 300000
  // leaves the body whole and cut false, and a limit of 5 keeps five. The status of 404 must
  // survive in each case.
  for (const std::size_t limit : {std::size_t{299999}, std::size_t{300000}, std::size_t{5}}) {
    SCOPED_TRACE(limit);
    HttpRequest limited = request(server.url("/big"));
    limited.bodyLimit = limit;
    const HttpResponse response = send(limited);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body.size(), std::min<std::size_t>(limit, 300000));
    EXPECT_EQ(response.cut, limit < 300000);
  }
}

TEST_F(HttpClientTest, FetchesHttpAndHttpsOnlyAlsoOnRedirects) {
  testing::RawHttpPeer elsewhere(okReply);
  // Dropping the four letters of "http" leaves "://" and the rest, so the ftp address leads to the
  // listening peer, which can then tell whether a connection was tried.
  const std::string ftp = "ftp" + elsewhere.url("/file").substr(4);
  testing::LocalHttpServer server;
  // The handler holds a reference to ftp, which is declared before the server and so outlives it.
  server.routes().Get(
      "/to-ftp", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(ftp); });
  server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/hostname");
  });
  server.start();

  // The first two addresses are refused as given. The last two start as permitted http requests
  // and must fail at the redirect.
  for (const std::string& url :
       {ftp, std::string("file:///etc/hostname"), server.url("/to-ftp"), server.url("/to-file")}) {
    SCOPED_TRACE(url);
    EXPECT_THAT(failureOf(request(url)), ::testing::AnyOf(HasSubstr("ftp"), HasSubstr("file")));
  }
  EXPECT_FALSE(elsewhere.wasContacted());
}

TEST_F(HttpClientTest, RefusesMethodsAndHeadersThatWouldChangeTheRequest) {
  testing::RawHttpPeer peer(okReply);
  // A line break in the method would end the request line early and smuggle in a header. The same
  // goes for the header value below, while a colon in a name would move the border between name
  // and value.
  EXPECT_EQ(failureOf(request(peer.url("/"), "GET / HTTP/1.1\r\nX-Injected: 1\r\n")),
            "\u201CGET / HTTP/1.1\r\nX-Injected: 1\r\n\u201D isn't an HTTP method");
  EXPECT_EQ(failureOf(request(peer.url("/"), "GET", {{"X-A", "1\r\nX-Injected: 1"}})),
            "\u201CX-A\u201D isn't a header that can be sent");
  EXPECT_EQ(failureOf(request(peer.url("/"), "GET", {{"X-A: 1", "2"}})),
            "\u201CX-A: 1\u201D isn't a header that can be sent");
  // No connection at all means that the checks come before anything is sent.
  EXPECT_FALSE(peer.wasContacted());
}

TEST_F(HttpClientTest, TransferFailuresCarryTheTransportsSentence) {
  // The peer is destroyed at the end of the block, which leaves an address whose port was open a
  // moment ago and now has no listener.
  std::string closedPortUrl;
  {
    testing::RawHttpPeer gone(okReply);
    closedPortUrl = gone.url("/");
  }
  // Leaving out the first letter accepts both "Connect" and "connect".
  EXPECT_THAT(failureOf(request(closedPortUrl)), HasSubstr("onnect"));

  testing::RawHttpPeer silent("");
  EXPECT_THAT(failureOf(request(silent.url("/"), "GET", {}, {}, 100ms)), HasSubstr("timed out"));
}

TEST_F(HttpClientTest, CancellingEndsTheExchange) {
  CancellationSource source;
  // The callback cancels through its own copy of the source, so copies have to share their state
  // with the source that gave the token.
  testing::RawHttpPeer silent("", [source] { source.cancel(); });
  EXPECT_THROW(send(request(silent.url("/")), source.token()), CancelledError);

  // The source is already cancelled here, so the request has to end before it reaches the peer.
  testing::RawHttpPeer untouched(okReply);
  EXPECT_THROW(send(request(untouched.url("/")), source.token()), CancelledError);
  EXPECT_FALSE(untouched.wasContacted());
}

TEST(OnDemandHttpClient, UsesTheHttpModule) {
  testing::RawHttpPeer peer(okReply);
  asio::io_context context;
  OnDemandHttpClient client;
  const HttpResponse response = testing::runCoroutine(context, client.send(request(peer.url("/")), {}));
  EXPECT_EQ(response.status, 200);
}

}  // namespace
}  // namespace brindlet
