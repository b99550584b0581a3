// Reading providers' answers: statuses to errors, lookups, numbers, dates and money; and the
// addresses the adapters build.
#include "payments/answer.h"

#include <gtest/gtest.h>

#include "payments/payment_query.h"

namespace brindlet {
namespace {

// Reads an answer that has to be refused and returns the error. The fixed hint about read access
// is there so that a test can see it turn up in the description of a 403.
PaymentError errorOf(int status, std::string body, const Answer::Denied& denied = {}) {
  try {
    Answer::read(PaymentResponse::json(status, body), "The key needs read access.", denied);
  } catch (const PaymentError& error) {
    return error;
  }
  ADD_FAILURE() << "status " << status << " read as an answer";
  return PaymentError::offline();
}

// The status is judged before the body: an empty object with status 401 is a bad key, not an
// unreadable answer.
TEST(Answer, MapsStatusesAndBodiesToErrors) {
  EXPECT_EQ(errorOf(401, "{}"), PaymentError::badKey());
  EXPECT_EQ(errorOf(403, "{}").description(),
            "The key isn't allowed to read this. The key needs read access.");
  EXPECT_EQ(errorOf(429, "{}"), PaymentError::rateLimited());
  EXPECT_EQ(errorOf(500, "{}").description(),
            "The provider gave an answer that couldn't be read (status 500).");
  EXPECT_EQ(errorOf(301, "{}"), PaymentError::unexpected("status 301"));
  // Valid JSON isn't enough. A list, a number and null are refused just like an empty or cut-off
  // body, because the adapters look up members at the top level.
  for (const char* body : {"[]", "", "12", "null", "{\"a\":"}) {
    EXPECT_EQ(errorOf(200, body), PaymentError::unexpected("not the JSON expected")) << body;
  }
  // 204 is a success status, so here it is the missing body that is refused.
  EXPECT_EQ(errorOf(204, ""), PaymentError::unexpected("not the JSON expected"));
  EXPECT_EQ(Answer::read(PaymentResponse::json(200, R"({"a":1})"), "")["a"].number(), 1);
}

TEST(Answer, AsksTheDenyFunctionFirst) {
  // This function sees both the status and the parsed body before the usual mapping does.
  // Returning an error overrides that mapping, so a 401 whose body says refuse is no longer a bad
  // key; returning nothing leaves the mapping in force.
  const Answer::Denied notFound = [](int status, const Answer& answer) -> std::optional<PaymentError> {
    if (status == 404 || answer["refuse"].flag()) return PaymentError::notAllowed("Ask nicely.");
    return std::nullopt;
  };
  EXPECT_EQ(errorOf(404, "{}", notFound), PaymentError::notAllowed("Ask nicely."));
  EXPECT_EQ(errorOf(401, R"({"refuse":true})", notFound), PaymentError::notAllowed("Ask nicely."));
  EXPECT_EQ(errorOf(401, "{}", notFound), PaymentError::badKey());
  EXPECT_FALSE(PaymentError::rateLimited().needsAttention());
  EXPECT_TRUE(PaymentError::notAllowed("").needsAttention());
}

TEST(Answer, LookupsThroughMissingMembersGiveNull) {
  // A missing member, an index of -1 or past the end and a member of a number all give a null
  // answer, so a chain of lookups needs no checks on the way. items() of anything but a list is
  // empty.
  const Answer answer(Value::dict({{"data", Value::list({Value::dict({{"id", "a"}}), 2})}, {"n", 1}}));
  EXPECT_EQ(answer["data"][0]["id"].text(), "a");
  EXPECT_TRUE(answer["nothing"][0]["id"].value().isNull());
  EXPECT_TRUE(answer["data"][-1].value().isNull());
  EXPECT_TRUE(answer["data"][2].value().isNull());
  EXPECT_TRUE(answer["n"]["x"].value().isNull());
  EXPECT_TRUE(answer.items().empty());
  EXPECT_EQ(answer["data"].items().size(), 2u);
  EXPECT_EQ(answer["data"][1].text(), "2");
  EXPECT_EQ(answer["data"].text(), "");
}

TEST(Answer, ReadsNumbersAndMoney) {
  // Text is trimmed and parsed, but unlike Value::asNumber this refuses booleans, and it gives
  // nothing instead of throwing.
  const struct {
    Value value;
    std::optional<double> number;
  } cases[] = {
      {12.5, 12.5}, {" 12.5\n", 12.5}, {"12,5", std::nullopt}, {true, std::nullopt},
      {Value(), std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Answer(c.value).number(), c.number) << c.value.jsonString();
  // Amounts arrive in the currency's smallest unit: 2999 US cents become 29.99, while yen have no
  // smaller unit and 1200 stays 1200. The currency code may be in either case.
  EXPECT_EQ(Answer(2999).money("usd"), 29.99);
  EXPECT_EQ(Answer("1200").money("JPY"), 1200);
  EXPECT_EQ(Answer().money("USD"), std::nullopt);
}

TEST(Answer, ReadsDates) {
  using namespace std::chrono_literals;
  const Timestamp noon = *parseIso8601("2024-05-01T12:00:00Z");
  // Offsets are applied, so 13:00 at +01:00 is noon UTC, and a time without a zone is read as UTC.
  // Fractions keep nine digits and drop the rest. A date without a time, an impossible day, hour
  // 24, a point without digits and trailing text give nothing, and so does the year 9999.
  const struct {
    std::string text;
    std::optional<Timestamp> date;
  } cases[] = {
      {"2024-05-01T12:00:00Z", noon},
      {"2024-05-01T13:00:00+01:00", noon},
      {"2024-05-01T12:00:00.123Z", noon + 123ms},
      {"2024-05-01T12:00:00.123456789123Z", noon + 123456789ns},
      {"2024-05-01T12:00:00.123456", noon + 123456us},
      {"2024-05-01T12:00:00", noon},
      {"2024-05-01T07:00:00.5-05:00", noon + 500ms},
      {"2024-05-01", std::nullopt},
      {"1714564800", std::nullopt},
      {"", std::nullopt},
      {"2024-02-30T12:00:00Z", std::nullopt},
      {"2024-05-01T24:00:00Z", std::nullopt},
      {"2024-05-01T12:00:00.Z", std::nullopt},
      {"2024-05-01T12:00:00Zjunk", std::nullopt},
      {"9999-12-31T23:59:59Z", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Answer::date(c.text), c.date) << c.text;
}

TEST(Answer, ReadsAnyDateAsSecondsMillisecondsOrText) {
  // The size of a number decides its unit: 1.7e9 is taken as seconds and 1.7e12 as milliseconds,
  // and both are this instant. 1e11 still counts as seconds.
  const Timestamp expected = *parseIso8601("2023-11-14T22:13:20Z");
  EXPECT_EQ(Answer(1.7e9).anyDate(), expected);
  EXPECT_EQ(Answer(1.7e12).anyDate(), expected);
  EXPECT_EQ(Answer(1e11).anyDate(), unixTime(1e11));
  EXPECT_EQ(Answer("2023-11-14T22:13:20Z").anyDate(), expected);
  // Numbers far beyond what a timestamp can hold must give nothing, since converting them would
  // overflow.
  EXPECT_EQ(Answer(1e300).anyDate(), std::nullopt);
  EXPECT_EQ(Answer(-1e300).anyDate(), std::nullopt);
  EXPECT_EQ(Answer(true).anyDate(), std::nullopt);
  EXPECT_EQ(Answer(Value::list({1})).anyDate(), std::nullopt);
}

TEST(PaymentQuery, EncodesNamesAndValuesAsQueryItems) {
  // Names are encoded like values, and a repeated name is kept each time, in order. A plus becomes
  // %2B and a space %20, because many servers read a bare plus as a space.
  EXPECT_EQ(paymentQuery("https://api.stripe.com/v1/events",
                         {{"types[]", "charge.succeeded"}, {"types[]", "a+b c&d=e"}}),
            "https://api.stripe.com/v1/events?types%5B%5D=charge.succeeded&types%5B%5D=a%2Bb%20c%26d%3De");
  // The new items replace the address's old query, and the fragment goes too. Slash, question
  // mark, colon and at sign may stand unencoded in a query.
  EXPECT_EQ(paymentQuery("https://h/x?old=1#top", {{"from", "2024-05-01T12:00:00Z"}, {"é", "/?:@"}}),
            "https://h/x?from=2024-05-01T12:00:00Z&%C3%A9=/?:@");
  EXPECT_EQ(paymentQuery("not an address", {}), "not an address");
  // In a path segment the slash and question mark must be encoded, or an id containing them would
  // change which address is asked for.
  EXPECT_EQ(pathSegment("cus/1?x#y z"), "cus%2F1%3Fx%23y%20z");
}

}  // namespace
}  // namespace brindlet
