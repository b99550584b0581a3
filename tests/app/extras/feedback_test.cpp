// Feedback: the draft's checks, the object that is sent, where it goes, the descriptions, and
// the POST's three outcomes against a local peer (200, 429, 500, and one that never answers).
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "core/extras/feedback.h"
#include "http/pooled_http_client.h"
#include "model/json.h"
#include "support/raw_http_peer.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// Counts pieces, not bytes or code points: the emoji with its skin tone is 8 bytes, so 2000 of
// them make 16000 bytes that must still pass as 2000 characters.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The message is checked before the address, and a draft with nothing wrong gives no problem at
// all.
TEST(FeedbackDraft, SaysTheFirstThingWrong) {
  const std::string tooLong = "That's a bit long. Trim it to 2000 characters (it's 2001).";
  const std::string badAddress = "That email address doesn't look right. Fix it, or leave it empty.";
  struct Case {
    std::string message, email;
    std::optional<std::string> problem;
  };
  // The length is taken after trimming, so 2000 letters with blanks and newlines around them pass.
  // It counts what a reader sees as one character: 2001 times e with a combining accent is 4002
  // code points, yet the text says 2001. An address of blanks counts as left empty.
  const std::vector<Case> cases{
      {"", "", "Write a few words first."},
      {" \n\t ", "", "Write a few words first."},
      {repeated("a", 2000), "", std::nullopt},
      {"  \n" + repeated("a", 2000) + " \n", "", std::nullopt},
      {repeated("a", 2001), "", tooLong},
      {repeated("\U0001F44D\U0001F3FD", 2000), "", std::nullopt},  // an emoji with its skin tone is one character
      {repeated("e\u0301", 2001), "x", tooLong},                    // only the length is said
      {"Hi", "   ", std::nullopt},
      {"Hi", " ann@example.org\t", std::nullopt},
      {"Hi", "ann@example", badAddress},
  };
  for (const Case& c : cases) {
    // Only the first 20 bytes are printed, so that a failing case doesn't fill the output with
    // thousands of characters.
    EXPECT_EQ((FeedbackDraft{.message = c.message, .email = c.email}.problem()), c.problem) << c.message.substr(0, 20);
  }
}

TEST(FeedbackDraft, ChecksAddressesAsThePatternDoes) {
  // "@example.de" has 11 characters, so 243 letters before it give 254, the longest length
  // accepted; one more letter gives 255 and is refused although its form is the same.
  const std::string local = repeated("a", 243);
  const std::vector<std::pair<std::string, bool>> cases{
      {"ann@example.de", true},      {"ann@example.d", false},     {"ann@example", false},
      {"ann@.de", false},            {"a nn@example.de", false},   {"ann@ex@ample.de", false},
      {"@example.de", false},        {"ann@a.b.cd", true},         {"ann@é.de", true},
      {local + "@example.de", true},  // 254 characters: the pattern decides
      {local + "a@example.de", false},  // 255: too long whatever it holds
  };
  for (const auto& [address, passes] : cases) EXPECT_EQ(FeedbackDraft::isEmail(address), passes) << address;
}

// Trimming is done on the way into the payload and leaves the draft as typed, which the check of
// the message after both payloads confirms.
TEST(FeedbackDraft, SendsTheTrimmedMessageAndAnAddressOnlyWhenGiven) {
  FeedbackDraft draft{.kind = FeedbackDraft::Kind::problem, .message = "  It broke \n", .email = "  "};
  // The whole text is compared, so a blank address must leave out the email key altogether and not
  // send it empty.
  EXPECT_EQ(json::write(Value(draft.payload("Brindlet 1.0", "Debian (x86_64)"))),
            R"j({"app":"Brindlet 1.0","kind":"problem","message":"It broke","system":"Debian (x86_64)"})j");
  draft.email = " ann@example.de ";
  EXPECT_EQ(draft.payload("a", "s").at("email").stringValue(), "ann@example.de");
  EXPECT_EQ(draft.message, "  It broke \n");
  EXPECT_EQ(FeedbackDraft::label(FeedbackDraft::Kind::question), "Question");
  EXPECT_EQ(FeedbackDraft::prompt(FeedbackDraft::Kind::idea), "What would you like Brindlet to do?");
  // Raw kinds are matched by exact case: the payload writes them in lower case, so the capitalised
  // form finds none.
  EXPECT_EQ(FeedbackDraft::kindFromRaw("Idea"), std::nullopt);
}

// The steps share one defaults file and build on each other: nothing stored, a stored address of
// the wrong scheme, a usable one, then none again.
TEST(Feedback, GoesToTheStoredAddressElseTheBuildsWhenItIsHttp) {
  testing::TempDir folder;
  UserDefaults defaults(folder / "defaults.json");
  EXPECT_EQ(Feedback::endpoint(defaults, ""), std::nullopt);
  EXPECT_EQ(Feedback::endpoint(defaults, "https://example.org/feedback"), "https://example.org/feedback");
  defaults.set(Feedback::urlKey, Value("ftp://example.org/x"));
  // A stored address that isn't http or https is not passed over in favour of the build's: it
  // still takes precedence, and the result is no endpoint.
  EXPECT_EQ(Feedback::endpoint(defaults, "https://example.org/feedback"), std::nullopt);
  defaults.set(Feedback::urlKey, Value("http://127.0.0.1:8080/"));
  EXPECT_EQ(Feedback::endpoint(defaults, "https://example.org/feedback"), "http://127.0.0.1:8080/");
  defaults.remove(Feedback::urlKey);
  EXPECT_EQ(Feedback::endpoint(defaults, "https://example.org/feedback"), "https://example.org/feedback");
  EXPECT_EQ(Feedback::supportEmail(" \t"), std::nullopt);
  EXPECT_EQ(Feedback::supportEmail(" help@example.org "), "help@example.org");
}

TEST(Feedback, DescribesTheProgramAndTheSystem) {
  EXPECT_EQ(Feedback::appDescription(""), "Brindlet development");
  EXPECT_EQ(Feedback::appDescription("1.2"), "Brindlet 1.2");
  // The name comes from PRETTY_NAME without its quotes, even when NAME stands before it; with
  // neither a PRETTY_NAME nor a NAME, as in the next check, plain "Linux" takes its place.
  EXPECT_EQ(Feedback::systemDescription("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "x86_64"),
            "Debian GNU/Linux 12 (bookworm) (x86_64)");
  EXPECT_EQ(Feedback::systemDescription("ID=arch\n", "aarch64"), "Linux (aarch64)");
}

// Each case has its own peer and its own io_context, so a reply or a timer left from one case
// can't affect the next; the client is shared by them all.
TEST(Feedback, PostsOnceAndTellsTheThreeOutcomes) {
  struct Case {
    std::string reply;
    FeedbackResult result;
  };
  // Success means exactly 200: a 204 is counted as failed, though HTTP puts it among the
  // successes.
  const std::vector<Case> cases{
      {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", FeedbackResult::sent},
      {"HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", FeedbackResult::rateLimited},
      {"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", FeedbackResult::failed},
      {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", FeedbackResult::failed},
      {"", FeedbackResult::failed},  // never answers: the limit ends it
  };
  PooledHttpClient http{std::unique_ptr<HttpTransport>(brindlet_http_transport()), 1};
  for (const Case& c : cases) {
    testing::RawHttpPeer peer(c.reply);
    asio::io_context context;
    // The 300 ms limit keeps the silent peer from holding up the test; the other cases end as soon
    // as their reply is read.
    const FeedbackResult result = testing::runCoroutine(
        context, Feedback::send(http, FeedbackDraft{.message = " Hello "}, peer.url("/feedback"), "", 300ms));
    EXPECT_EQ(result, c.result) << c.reply;
    // The request is checked in every case, also where sending failed, as the outcome must not
    // change what was posted. The kind reads "idea" because the draft sets none, and the message
    // arrives without its blanks.
    const std::string request = peer.request();
    EXPECT_TRUE(request.starts_with("POST /feedback HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(request.find("User-Agent: Brindlet/0\r\n"), std::string::npos);
    EXPECT_NE(request.find(R"("kind":"idea","message":"Hello")"), std::string::npos) << request;
  }
  // Nobody listening.
  asio::io_context context;
  // A connection that can't be made has to come back as a result like the others, not as an
  // exception out of the coroutine.
  EXPECT_EQ(testing::runCoroutine(context, Feedback::send(http, FeedbackDraft{.message = "x"}, "http://127.0.0.1:1/", "")),
            FeedbackResult::failed);
}

}  // namespace
}  // namespace brindlet
