/*
 * Checks reading JSON into Value and writing it back. The reading tests compare parsed values, or
 * use parseFailure to compare the exact message and byte position of an error. The writing tests
 * fix the number format, escaping, layout, key order and depth limit, and several read the output
 * back to show that nothing was lost. Both directions share json::maxDepth, and nested builds the
 * texts that reach or pass it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/json.h"
#include "base/brindlet_error.h"
#include "engine/text/non_finite_numbers.h"

namespace brindlet {
namespace {

using testing::kInfinity;
using testing::kNaN;

// Returns the message of the expected failure. If the text parses after all, a failure is recorded
// and an empty string returned, so the caller's comparison fails as well. The text is cut to 40
// bytes because some callers pass very long ones.
std::string parseFailure(std::string_view text) {
  try {
    json::parse(text);
  } catch (const BrindletError& e) {
    EXPECT_EQ(e.errorCase(), BrindletError::Case::message);
    return e.description();
  }
  ADD_FAILURE() << "parsed: " << text.substr(0, 40);
  return {};
}

// Puts nothing between the openers and closers: depth 2 with brackets gives [[]]. With an object
// opener the innermost value is missing, so the caller must insert one to get valid JSON.
std::string nested(int depth, const char* open, const char* close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(JsonParse, ReadsEachCaseWithoutTypeTags) {
  // Among the rules fixed here: the later of two equal keys wins, a leading byte order mark is
  // skipped, and numbers too small for a double become zero. The string with a NUL is given its
  // length, 7, because it would otherwise end at the NUL.
  const struct {
    const char* text;
    Value value;
  } cases[] = {
      {"null", Value()},
      {"true", Value(true)},
      {"false", Value(false)},
      {"1", Value(1.0)},
      {"-5", Value(-5)},
      {"1.5", Value(1.5)},
      {"-0.0", Value(-0.0)},
      {"1e3", Value(1000)},
      {"18446744073709551615", Value(18446744073709551615.0)},
      {"123456789012345678901234567890", Value(1.2345678901234568e29)},
      {"1e-400", Value(0.0)},
      {"\"1\"", Value("1")},
      {"\"true\"", Value("true")},
      {" \"a\\u00e9\\n\\/\" ", Value("a\u00E9\n/")},
      {"[1, \"a\", [null], {}]", Value::list({1, "a", Value::list({Value()}), Value::dict({})})},
      {"{\"b\": {\"c\": [true]}, \"a\": 1}",
       Value::dict({{"a", 1}, {"b", Value::dict({{"c", Value::list({true})}})}})},
      {"{\"a\": 1, \"a\": 2}", Value::dict({{"a", 2}})},
      {"\xEF\xBB\xBF[1]", Value::list({1})},
      {"\"\\ud83d\\ude00 \\u0000\x7F\"", Value(std::string("\U0001F600 \0\x7F", 7))},
      {"4e-324", Value(5e-324)},
      {"-1e-400", Value(-0.0)},
      {"-9223372036854775809", Value(-9223372036854775808.0)},
  };
  for (const auto& c : cases) {
    const Value v = json::parse(c.text);
    EXPECT_EQ(v.kind(), c.value.kind()) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(JsonParse, ReplacesInvalidUtf8) {
  // The literal is split after \xFF because the b would otherwise be read as a further hex digit.
  EXPECT_EQ(json::parse("[\"a\xFF" "b\"]"), Value::list({"a\uFFFDb"}));
}

// Strings are scanned several bytes at a time: whatever needs a look is found at every offset.
TEST(JsonParse, FindsWhatAStringHoldsAtAnyOffset) {
  const struct {
    const char* written;
    const char* read;
  } specials[] = {{"\\n", "\n"}, {"\\\"", "\""}, {"\u00E9", "\u00E9"}, {"\xFF", "\uFFFD"}};
  // The special character moves through 20 neighbouring positions, so it meets the start, middle
  // and end of a scanning step. The nine letters behind it keep it away from the end of the
  // string.
  for (std::size_t offset = 0; offset < 20; ++offset) {
    const std::string before(offset, 'a'), after(9, 'b');
    for (const auto& special : specials) {
      EXPECT_EQ(json::parse("\"" + before + special.written + after + "\""),
                Value(before + special.read + after))
          << offset << " " << special.written;
    }
    // A raw tab must be escaped inside a JSON string. Bytes count from 1 and the opening quote is
    // the first, so with offset 0 the tab is byte 2.
    EXPECT_EQ(parseFailure("\"" + before + "\t" + after + "\""),
              "The data isn't valid JSON (error at byte " + std::to_string(offset + 2) + ").");
  }
}

TEST(JsonParse, RefusesMalformedInput) {
  for (const char* text : {"", " ", "[1,", "[1,]", "{\"a\":1}x", "'a'", "NaN", "Infinity",
                           "{a:1}", "01", "\"\\x\"", "[1] [2]", "\"a\nb\""}) {
    EXPECT_NE(parseFailure(text).find("isn't valid JSON"), std::string::npos) << text;
  }
}

// The byte named is the one where reading stopped: the byte that cannot stand there, the last
// byte of a whole token in the wrong place, or one past the end of text that ends too early.
TEST(JsonParse, NamesTheByteWhereReadingStopped) {
  // In "[1,]" the bracket at byte 4 cannot stand there. In the row with "a" and "bc" the second
  // string is a whole token in the wrong place, so its closing quote, byte 9, is named. "tru" ends
  // too early and gives 4, one past its end. A leading byte order mark counts as three bytes, so a
  // text of nothing else fails at 4.
  const struct {
    const char* text;
    int byte;
  } cases[] = {
      {"", 1},           {" ", 2},           {"[1,]", 4},          {"[1 2]", 4},
      {"[1}", 3},        {"[1]]", 4},        {"[\"a\" \"bc\"]", 9}, {"{1:2}", 2},
      {"{\"a\"}", 5},    {"{\"a\" 1}", 6},   {"{\"a\":1,}", 8},     {"{\"a\":1]", 7},
      {"01", 2},         {"-01", 3},         {"-", 2},             {"1.", 3},
      {"1.x", 3},        {"1e+", 4},         {"[1e5x]", 5},        {"tru", 4},
      {"trux", 4},       {"fals", 5},        {"[\"abc", 6},        {"\"\\x\"", 3},
      {"\"\\u12G4\"", 6}, {"\"\\udc00\"", 7}, {"\"\\ud800\"", 8},   {"\"\\ud800\\x\"", 9},
      {"\"\\ud800\\u0041\"", 13},          {"[1,\n  {\"k\": tru}]", 16},
      {"\xEF\xBB\xBF", 4},                   {" \xEF\xBB\xBF" "1", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseFailure(c.text),
              "The data isn't valid JSON (error at byte " + std::to_string(c.byte) + ").")
        << c.text;
  }
}

// A file padded with NULs or cut and joined by a crash must not read as if it were whole.
TEST(JsonParse, ANulAnywhereIsASyntaxError) {
  using namespace std::string_literals;
  // The texts are std::string built with the s suffix, which keeps the full length; a const char*
  // would end at the first NUL and hide what is tested.
  const struct {
    std::string text;
    const char* sentence;
  } cases[] = {
      {"{\"a\":1}\0garbage"s, "The data isn't valid JSON (error at byte 8)."},
      {"{\"a\":1}\0\0\0"s, "The data isn't valid JSON (error at byte 8)."},
      {"[1]\n\0"s, "The data isn't valid JSON (error at byte 5)."},
      {"[\"a\0b\"]"s, "The data isn't valid JSON (error at byte 4)."},
      {"\0"s, "The data isn't valid JSON (error at byte 1)."},
  };
  for (const auto& c : cases) EXPECT_EQ(parseFailure(c.text), c.sentence) << c.text.size();
  EXPECT_EQ(json::parse("{\"a\":1} \n\t"), Value::dict({{"a", Value(1)}}));
}

TEST(JsonParse, RefusesNumbersBeyondADouble) {
  // Overflow is refused with its own message, not as a syntax error, while underflow is accepted
  // as zero.
  for (const char* text : {"1e400", "-1e400", "[1, 1e309]", "{\"a\": 123e999}"}) {
    EXPECT_EQ(parseFailure(text), "Unsupported value") << text;
  }
}

TEST(JsonParse, LimitsNesting) {
  EXPECT_NO_THROW(json::parse(nested(json::maxDepth, "[", "]")));
  // The opener has five characters, so maxDepth * 5 is the position just behind the last one,
  // where the missing innermost value goes in.
  EXPECT_NO_THROW(json::parse(nested(json::maxDepth, "{\"k\":", "}").replace(
      json::maxDepth * 5, 0, "null")));
  const std::string tooDeep = "The JSON data is nested too deeply.";
  EXPECT_EQ(parseFailure(nested(json::maxDepth + 1, "[", "]")), tooDeep);
  EXPECT_EQ(parseFailure(nested(json::maxDepth + 1, "{\"k\":", "}")), tooDeep);
  // Nothing is closed here, yet the depth is what gets reported: reading has to stop at the limit,
  // before it could notice the missing brackets.
  EXPECT_EQ(parseFailure(std::string(100000, '[')), tooDeep);
  EXPECT_EQ(parseFailure(nested(100000, "[{\"a\":", "}]")), tooDeep);
}

// A long text read for a request nobody waits for any more stops being read.
TEST(JsonParse, StopsReadingOnceCancelled) {
  std::string many = "[";
  for (int i = 0; i < 5000; ++i) many += std::string(i > 0 ? "," : "") + "{\"n\":" + std::to_string(i) + "}";
  many += "]";
  CancellationSource reading;
  // The same token first lets the whole text through, which shows that the later failure comes
  // from the cancellation and not from the text.
  EXPECT_EQ(json::parse(many, reading.token()).listPayload()->size(), 5000u);
  reading.cancel();
  EXPECT_THROW(json::parse(many, reading.token()), CancelledError);
}

TEST(JsonWrite, NumbersWholeAsIntegersOthersAsFloatingPoint) {
  // Whole numbers within the signed 64-bit range are written as integers, all others in
  // floating-point form. The literal ending in 807 has no exact double and becomes 2^63, one past
  // the range, so it gets an exponent; -2^63 still fits and is written in full. Minus zero loses
  // its sign.
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {5.0, "5"},
      {-0.0, "0"},
      {1e15, "1000000000000000"},
      {-42, "-42"},
      {9223372036854775807.0, "9.223372036854776e+18"},  // rounds up to 2^63
      {9223372036854774784.0, "9223372036854774784"},    // the largest double below 2^63
      {-9223372036854775808.0, "-9223372036854775808"},
      {-9223372036854777856.0, "-9.223372036854778e+18"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {1e300, "1e+300"},
      {1e-7, "1e-07"},
      {5e-324, "5e-324"},
      {-2.5e-5, "-2.5e-05"},
  };
  for (const auto& c : cases) {
    const std::string written = json::write(Value(c.number));
    EXPECT_EQ(written, c.text);
    // The text must have enough digits to give back the same double.
    EXPECT_EQ(json::parse(written), Value(c.number)) << written;
  }
}

TEST(JsonWrite, NonFiniteNumbersFailOrBecomeNull) {
  for (double x : {kNaN, kInfinity, -kInfinity}) {
    const Value v = Value::dict({{"a", Value::list({1, x})}});
    EXPECT_THROW(json::write(v), BrindletError);
    EXPECT_THROW(json::write(v, {.pretty = true}), BrindletError);
    // Only the number itself becomes null; the list and the 1 beside it stay. jsonString, checked
    // next, gives an empty string instead of throwing.
    EXPECT_EQ(json::write(v, {.nonFiniteAsNull = true}), "{\"a\":[1,null]}");
    EXPECT_EQ(v.jsonString(), "");
  }
}

TEST(JsonWrite, NeverNestsDeeperThanAReaderTakes) {
  Value deepest = Value::list({1});
  // Starts at 1 because the first list is already one level, so the result is exactly maxDepth
  // deep and still allowed. The object put around it below makes it one too many.
  for (int i = 1; i < json::maxDepth; ++i) deepest = Value::list({deepest});
  EXPECT_EQ(json::parse(json::write(deepest)), deepest);

  const Value tooDeep = Value::dict({{"k", deepest}});
  try {
    json::write(tooDeep);
    ADD_FAILURE() << "written";
  } catch (const BrindletError& e) {
    EXPECT_EQ(e.description(), "The JSON data is nested too deeply.");
  }
  const std::string kept = json::write(tooDeep, {.tooDeepAsNull = true});
  // The object takes one level and maxDepth - 1 lists follow, so the innermost list becomes null.
  // If maxDepth were 3, {"k":[[[1]]]} would be written as {"k":[[null]]}.
  EXPECT_EQ(kept, "{\"k\":" + nested(json::maxDepth - 1, "[", "]").insert(json::maxDepth - 1, "null") + "}");
  EXPECT_NO_THROW(json::parse(kept));
}

TEST(JsonWrite, EscapesStrings) {
  // Quotes, backslashes and control characters below 0x20 are escaped; 0x7F and characters beyond
  // ASCII go out as they are. Slashes are escaped on request only, in keys as well as values.
  const Value v("q\"b\\s/n\nt\tr\rb\bf\f\x01\x1F\x7F\u00E9\U0001F600");
  EXPECT_EQ(json::write(v),
            "\"q\\\"b\\\\s/n\\nt\\tr\\rb\\bf\\f\\u0001\\u001f\x7F\u00E9\U0001F600\"");
  EXPECT_EQ(json::write(Value::dict({{"a/b", "http://x/"}}), {.escapeSlashes = true}),
            "{\"a\\/b\":\"http:\\/\\/x\\/\"}");
  EXPECT_EQ(json::write(Value("a\xC3")), "\"a\uFFFD\"");
  EXPECT_EQ(json::parse(json::write(v, {.escapeSlashes = true})), v);
}

TEST(JsonWrite, PrettyLayout) {
  // The keys are given out of order to show that both layouts sort them. Empty lists and objects
  // stay on one line even in the pretty layout.
  const Value v = Value::dict({{"name", "Morning"},
                               {"steps", Value::list({Value::dict({{"id", 1}, {"on", true}}), 2.5})},
                               {"empty", Value::list({})},
                               {"none", Value::dict({})},
                               {"url", "a/b"},
                               {"z", Value()}});
  EXPECT_EQ(json::write(v, {.pretty = true}),
            "{\n"
            "  \"empty\" : [],\n"
            "  \"name\" : \"Morning\",\n"
            "  \"none\" : {},\n"
            "  \"steps\" : [\n"
            "    {\n"
            "      \"id\" : 1,\n"
            "      \"on\" : true\n"
            "    },\n"
            "    2.5\n"
            "  ],\n"
            "  \"url\" : \"a/b\",\n"
            "  \"z\" : null\n"
            "}");
  EXPECT_EQ(json::write(v),
            "{\"empty\":[],\"name\":\"Morning\",\"none\":{},\"steps\":[{\"id\":1,\"on\":true},2.5],"
            "\"url\":\"a/b\",\"z\":null}");
  EXPECT_EQ(json::write(Value::list({}), {.pretty = true}), "[]");
  EXPECT_EQ(json::write(Value("x"), {.pretty = true}), "\"x\"");
}

TEST(JsonWrite, SortsKeysByCanonicalForm) {
  EXPECT_EQ(json::write(Value::dict({{"b", 1}, {"a", 2}, {"B", 3}, {"\u00E9", 4}, {"aa", 5}})),
            "{\"B\":3,\"a\":2,\"aa\":5,\"b\":1,\"\u00E9\":4}");
}

TEST(JsonWrite, HandsLargeValuesToASinkInPieces) {
  // Each \x01 is written as six bytes, so the string grows to 1,800,000 bytes. A limit on the
  // input taken per piece would not be enough; the escaped output has to stay under the bound
  // below.
  const Value value = Value::dict({{"out", Value(std::string(300000, '\x01'))}, {"n", Value(1)}});
  std::string joined;
  std::size_t largestPiece = 0;
  json::write(value, {}, [&](std::string_view piece) {
    joined += piece;
    largestPiece = std::max(largestPiece, piece.size());
  });
  EXPECT_EQ(joined, json::write(value));
  EXPECT_LT(largestPiece, std::size_t{70000});
}

TEST(Json, RoundTripsADocument) {
  const Value doc = Value::dict(
      {{"id", "9F0C6B8E-0000-4000-8000-000000000001"},
       {"isEnabled", true},
       {"count", 3},
       {"ratio", 0.25},
       {"big", 1e20},
       {"tiny", -1.5e-12},
       {"text", "line1\nline2 \u201Cquoted\u201D {{trigger.title}}"},
       {"list", Value::list({Value(), false, Value::list({}), Value::dict({{"k", "v"}})})}});
  for (const json::WriteOptions& options :
       {json::WriteOptions{}, json::WriteOptions{.pretty = true, .escapeSlashes = true}}) {
    const std::string written = json::write(doc, options);
    EXPECT_EQ(json::parse(written), doc) << written;
    // Writing what was read must give the same bytes, so saving an unchanged document does not
    // alter it.
    EXPECT_EQ(json::write(json::parse(written), options), written);
  }
}

}  // namespace
}  // namespace brindlet
