/*
 * Sends real HTTP requests from the web request action to servers inside the test process and
 * checks both the bytes sent and the outputs returned. The run helper builds the action afresh and
 * drives it to its end, and requestFailure goes through run to get the error text. RawHttpPeer
 * serves the cases that inspect the raw request, need a silent server or must prove that nothing
 * was sent; LocalHttpServer serves those about status, text and JSON. The TESTs share no server,
 * so each reads only its own traffic.
 */
#include "builtins/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <string>
#include <vector>

#include "builtin_steps.h"
#include "base/brindlet_error.h"
#include "support/local_http_server.h"
#include "support/raw_http_peer.h"
#include "support/run_coroutine.h"
#include "root/composition.h"

namespace brindlet {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using testing::okReply;

// Params receives the descriptor's params, so settings a case omits take their defaults, such as
// GET, 30 seconds and failing on HTTP errors. The default token belongs to no source and leaves
// the request uncancelled.
Value::Dict run(Value::Dict raw, CancellationToken cancellation = {}) {
  const ActionDefinition definition = Builtins::webRequest();
  asio::io_context context;
  return testing::runCoroutine(
      context,
      definition.run(
          Params(std::move(raw), definition.descriptor.params),
          ActionContext{.macroName = "Test",
                        .stepName = "http",
                        .cancellation = cancellation,
                        .services = Composition::systemServices()}));
}

std::string requestFailure(Value::Dict raw) {
  return testing::failureOf([&] { run(std::move(raw)); });
}

TEST(WebRequest, DescribesItsSettingsAndOutputs) {
  const ActionDescriptor d = Builtins::webRequest().descriptor;
  EXPECT_EQ(d.type, "http");
  EXPECT_EQ(d.name, "Web Request");
  EXPECT_EQ(d.summary, "Call a URL and read the response");
  EXPECT_EQ(d.icon, "network");
  EXPECT_EQ(d.category, "Files & Web");
  EXPECT_EQ(d.namePrefix, "http");
  EXPECT_FALSE(d.hasChildren || d.hasElse || d.readOnly);
  EXPECT_TRUE(d.apps.empty());

  // ASSERT stops the test here if the count differs, because the loop below uses the same index
  // into four lists of six entries.
  ASSERT_EQ(d.params.size(), 6u);
  const std::vector<std::string> keys = {"url",  "method",  "headers",
                                         "body", "timeout", "failOnError"};
  const std::vector<std::string> labels = {"URL",  "Method",      "Headers",
                                           "Body", "Timeout (s)", "Fail on HTTP errors"};
  const std::vector<ParamKind::Case> kinds = {
      ParamKind::Case::text,      ParamKind::Case::choice, ParamKind::Case::multiline,
      ParamKind::Case::multiline, ParamKind::Case::number, ParamKind::Case::boolean};
  const std::vector<Value> defaults = {"", "GET", "", "", 30, true};
  for (std::size_t i = 0; i < d.params.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(d.params[i].key, keys[i]);
    EXPECT_EQ(d.params[i].label, labels[i]);
    EXPECT_EQ(d.params[i].kind.kindCase(), kinds[i]);
    EXPECT_EQ(d.params[i].defaultValue, defaults[i]);
    // Only the first setting, url, is required; the others may be left to their defaults.
    EXPECT_EQ(d.params[i].required, i == 0);
    EXPECT_EQ(d.params[i].phrase, "");
    EXPECT_FALSE(d.params[i].onlyWhen.has_value());
  }
  EXPECT_EQ(d.params[0].placeholder, "https://example.com/api");
  EXPECT_EQ(d.params[2].placeholder, "Content-Type: application/json");
  EXPECT_EQ(d.params[2].help, "One \u201CName: value\u201D per line");
  const std::vector<Choice> methods = {
      {"GET", "GET"}, {"POST", "POST"}, {"PUT", "PUT"}, {"PATCH", "PATCH"}, {"DELETE", "DELETE"}};
  EXPECT_EQ(d.params[1].kind.choices(), methods);

  const std::vector<OutputSpec> outputs = {
      {.key = "status", .label = "Status code"},
      {.key = "body", .label = "Response text"},
      {.key = "json", .label = "Parsed JSON"},
  };
  EXPECT_EQ(d.outputs, outputs);
}

TEST(WebRequest, RefusesSettingsItCannotSendWithoutSendingAnything) {
  // This peer would answer if asked, so the closing wasContacted check proves that the timeout
  // cases stopped before connecting.
  testing::RawHttpPeer peer(okReply);
  // The address is trimmed before it is judged, so the message quotes it without the outer blanks.
  EXPECT_EQ(requestFailure({{"url", "  example-host/api  "}}),
            "\u201C"
            "example-host/api"
            "\u201D isn't a valid URL");
  EXPECT_EQ(requestFailure({{"url", "http://exa mple.com/"}}),
            "\u201C"
            "http://exa mple.com/"
            "\u201D isn't a valid URL");
  // A percent sign must be followed by two hex digits, which zz is not.
  EXPECT_EQ(requestFailure({{"url", "http://example.com/%zz"}}),
            "\u201C"
            "http://example.com/%zz"
            "\u201D isn't a valid URL");
  EXPECT_EQ(requestFailure({{"url", " \n "}}), "Missing value for \u201Curl\u201D");
  EXPECT_EQ(requestFailure({{"url", peer.url("/")}, {"timeout", "soon"}}),
            "Can't convert \u201Csoon\u201D to a number");
  // An empty timeout is an error and does not fall back to the default of 30, which applies only
  // when the key is absent.
  EXPECT_EQ(requestFailure({{"url", peer.url("/")}, {"timeout", ""}}),
            "Missing value for \u201Ctimeout\u201D");
  EXPECT_FALSE(peer.wasContacted());
}

// Text that is not an http or https address with a host was once sent all the same, by
// libcurl's guesses, sometimes to the host hidden in it.
TEST(WebRequest, OnlyHttpAddressesWithAHostAreSent) {
  testing::RawHttpPeer peer(okReply);
  // Taking the scheme off leaves the host and port of the listening peer. Most of the refused
  // forms carry it, so a lenient reading that found the host inside them would reach the peer and
  // fail the check after the loop.
  const std::string hostAndPort = peer.url("").substr(std::string("http://").size());
  const std::string refused[] = {"mailto:someone@" + hostAndPort + "/x", hostAndPort + "/x",
                                 "http:///" + hostAndPort + "/x", "http:/" + hostAndPort + "/x",
                                 "http:" + hostAndPort + "/x", "ftp://" + hostAndPort + "/x",
                                 "http://a@b@" + hostAndPort + "/x", "http://:80/x",
                                 "http://" + hostAndPort + "0000/x", "https://[zz]/"};
  for (const std::string& url : refused) {
    EXPECT_EQ(requestFailure({{"url", url}}), "\u201C" + url + "\u201D isn't a valid URL");
  }
  // This has to come before the run below, which does contact the peer.
  EXPECT_FALSE(peer.wasContacted());
  // The scheme is matched without regard to case. The query goes out as typed, brackets and %20
  // included, while the fragment after # stays behind, as HTTP requests carry none.
  EXPECT_EQ(run({{"url", "HTTP://" + hostAndPort + "/x?a[]=1&b=%20#top"}}).at("status"), Value(200));
  EXPECT_THAT(peer.request(), StartsWith("GET /x?a[]=1&b=%20 HTTP/1.1\r\n"));
}

TEST(WebRequest, ResolvesDotSegmentsOfThePath) {
  // Each pair is a typed path and the path sent. In the first, .. removes a and the single dot
  // vanishes, giving /b/c. A final .. or . leaves a trailing slash, .. at the root stays at the
  // root, no path becomes /, and the empty segment in /a//b/ is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"/a/../b/./c", "/b/c"}, {"/a/b/..", "/a/"}, {"/..", "/"}, {"", "/"}, {"/a//b/.", "/a//b/"}};
  for (const auto& [path, sent] : cases) {
    // A new peer for each case keeps request() from returning the line of an earlier one.
    testing::RawHttpPeer peer(okReply);
    run({{"url", peer.url("") + path}});
    EXPECT_THAT(peer.request(), StartsWith("GET " + sent + " HTTP/1.1\r\n")) << path;
  }
}

TEST(WebRequest, SendsMethodHeadersAndBodyAsWritten) {
  testing::RawHttpPeer peer(okReply);
  // The headers text mixes line ends on purpose: LF, CRLF, U+2028, vertical tab and form feed each
  // end a line. The literal is split after \x0B because the a that follows is a hex digit and
  // would otherwise be read as part of the escape.
  const Value::Dict outputs = run({
      {"url", " " + peer.url("/api") + "\n"},
      {"method", "get"},
      {"headers",
       "Accept: text/plain\n\nX-Mode:  fast \r\nbroken line\n: nameless\u2028"
       "A: 1\x0B"
       "a: 2\fTime: 10:30\nX-Empty:"},
      {"body", "hello"},
  });
  EXPECT_EQ(outputs.at("status"), Value(200));

  const std::string request = peer.request();
  // The method is sent in the case it was typed, and a body goes along even with get.
  EXPECT_THAT(request, StartsWith("get /api HTTP/1.1\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\nAccept: text/plain\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\nX-Mode: fast\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\na: 2\r\n"));  // the later line wins, spelling and all
  EXPECT_THAT(request, Not(HasSubstr("A: 1")));
  // Only the first colon separates name from value, so the time keeps its own.
  EXPECT_THAT(request, HasSubstr("\r\nTime: 10:30\r\n"));
  // A name with nothing after the colon is still sent, with an empty value. A line with no colon,
  // or with no name before it, is dropped, as the broken and nameless checks show.
  EXPECT_THAT(request, HasSubstr("\r\nX-Empty:\r\n"));
  EXPECT_THAT(request, Not(HasSubstr("broken")));
  EXPECT_THAT(request, Not(HasSubstr("nameless")));
  // No content type is added for a body; it would have to come from the headers setting.
  EXPECT_THAT(request, Not(HasSubstr("Content-Type")));
  EXPECT_THAT(request, ::testing::EndsWith("\r\n\r\nhello"));
}

class WebRequestAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    server.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[1,2]", "application/json");
    });
    server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server.routes().Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The byte FF can't occur in UTF-8, and the quotes around it make the reply look like a JSON
      // string.
      res.set_content("\"a\xFF\"", "application/octet-stream");
    });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("{\"error\":\"gone\"}", "application/json");
    });
    server.start();
  }
  testing::LocalHttpServer server;
};

TEST_F(WebRequestAnswers, GiveStatusTextAndParsedJson) {
  EXPECT_EQ(run({{"url", server.url("/list")}}),
            (Value::Dict{{"status", 200}, {"body", "[1,2]"}, {"json", Value::list({1, 2})}}));
  EXPECT_EQ(run({{"url", server.url("/hello")}}),
            (Value::Dict{{"status", 200}, {"body", "hello"}, {"json", Value()}}));
  // The bad byte becomes U+FFFD in the body text, which would then parse as JSON. That json is
  // still null shows that the repaired text is not what gets parsed.
  EXPECT_EQ(run({{"url", server.url("/bytes")}}),
            (Value::Dict{{"status", 200}, {"body", "\"a\uFFFD\""}, {"json", Value()}}));
}

TEST_F(WebRequestAnswers, HttpErrorsFailUnlessToldOtherwise) {
  EXPECT_EQ(requestFailure({{"url", server.url("/missing")}}), "Server answered with HTTP 404");
  // A setting that can't be read is reported in preference to the 404.
  EXPECT_EQ(requestFailure({{"url", server.url("/missing")}, {"failOnError", "maybe"}}),
            "Can't convert \u201Cmaybe\u201D to true/false");
  // With failOnError off, a 404 gives the same three outputs as a success, including the parsed
  // error document.
  EXPECT_EQ(run({{"url", server.url("/missing")}, {"failOnError", false}}),
            (Value::Dict{{"status", 404},
                         {"body", "{\"error\":\"gone\"}"},
                         {"json", Value::dict({{"error", "gone"}})}}));
}

TEST(WebRequest, TransferFailuresPassThrough) {
  testing::RawHttpPeer silent("");
  // The peer accepts the request but never replies, so only the timeout can end it; fractions of a
  // second are allowed.
  EXPECT_THAT(requestFailure({{"url", silent.url("/")}, {"timeout", 0.1}}), HasSubstr("timed out"));
  EXPECT_THAT(requestFailure({{"url", "ftp://127.0.0.1/file"}}), HasSubstr("ftp"));
}

TEST(WebRequest, EndsWhenTheRunIsCancelled) {
  CancellationSource cancelling;
  // The peer calls back into the test to cancel and sends no reply. Were the cancel ignored, the
  // default 30 second timeout would end the run with another error and EXPECT_THROW would fail.
  testing::RawHttpPeer silent("", [cancelling] { cancelling.cancel(); });
  EXPECT_THROW(run({{"url", silent.url("/")}}, cancelling.token()), CancelledError);
}

}  // namespace
}  // namespace brindlet
