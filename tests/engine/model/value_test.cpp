/*
 * Checks how values compare, hash, convert, shorten and print, and how errors word themselves.
 * Many of the tests are tables of cases run through one loop, and a failing row usually prints its
 * value or input so that it can be found. Where a conversion has to fail, the thrown error is
 * caught and compared whole, quoted text included. Each test builds its own values, so their order
 * doesn't matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_set>

#include "base/brindlet_error.h"
#include "engine/text/canonical_spellings.h"
#include "engine/text/non_finite_numbers.h"
#include "model/value.h"

namespace brindlet {
namespace {

using testing::kDecomposed;
using testing::kInfinity;
using testing::kNaN;
using testing::kPrecomposed;

// Runs f and returns a copy of the BrindletError it throws, so that a test can compare it with
// EXPECT_EQ. An exception of another type isn't caught here and fails the test through GoogleTest.
template <class F>
BrindletError thrownBy(F f) {
  try {
    f();
  } catch (const BrindletError& e) {
    return e;
  }
  // FAIL() can't be used here, because it returns from the function without a value. This marks
  // the test as failed and carries on, and the error returned next only satisfies the return type.
  ADD_FAILURE() << "nothing was thrown";
  return BrindletError::message("");
}

TEST(Value, EqualityComparesCaseAndPayload) {
  // Values of different kinds are unequal even when they read alike, such as 1 and "1". Numbers
  // follow floating-point rules: the two zeros are equal and NaN differs from itself, also inside
  // a list. Texts are equal when they are canonically equivalent, as values and as dictionary
  // keys, but case counts. Order matters in lists and not in dictionaries.
  const struct {
    Value a, b;
    bool equal;
  } cases[] = {
      {Value(1), Value("1"), false},
      {Value(true), Value(1), false},
      {Value(0), Value(), false},
      {Value(""), Value(), false},
      {Value(0.0), Value(-0.0), true},
      {Value(kNaN), Value(kNaN), false},
      {Value::list({kNaN}), Value::list({kNaN}), false},
      {Value(kPrecomposed), Value(kDecomposed), true},
      {Value("a"), Value("A"), false},
      {Value::list({1, "a"}), Value::list({1, "a"}), true},
      {Value::list({1, "a"}), Value::list({"a", 1}), false},
      {Value::list({1}), Value::list({1, 1}), false},
      {Value::dict({{kPrecomposed, 1}}), Value::dict({{kDecomposed, 1}}), true},
      {Value::dict({{"a", 1}, {"b", 2}}), Value::dict({{"b", 2}, {"a", 1}}), true},
      {Value::dict({{"a", 1}}), Value::dict({{"a", 2}}), false},
      {Value::dict({{"a", 1}}), Value::dict({{"b", 1}}), false},
      {Value::dict({}), Value::list({}), false},
      {Value(), Value(nullptr), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.jsonString() << " vs " << c.b.jsonString();
    // Equal values must hash alike or unordered containers would hold both. Nothing is asked of
    // the hashes of unequal values, since collisions are allowed.
    if (c.equal) {
      EXPECT_EQ(c.a.hash(), c.b.hash()) << c.a.jsonString();
    }
  }
}

TEST(Value, EqualValuesCollapseInASet) {
  // Three pairs of equal values that are stored differently: two zeros, two spellings of one text
  // and two orders of one dictionary. Six go in and three remain, which needs the hash and the
  // equality to agree.
  const std::unordered_set<Value> set = {Value(0.0),  Value(-0.0),          Value(kPrecomposed),
                                         Value(kDecomposed), Value::dict({{"a", 1}, {"b", 2}}),
                                         Value::dict({{"b", 2}, {"a", 1}})};
  EXPECT_EQ(set.size(), 3u);
}

TEST(Value, DictionaryLiteralKeepsTheLaterOfTwoEntries) {
  // The literal names "a" twice, and the 3 replaces the 1 instead of being ignored or kept as a
  // second entry.
  const Value v = Value::dict({{"a", 1}, {"b", 2}, {"a", 3}});
  EXPECT_EQ(v, Value::dict({{"a", 3}, {"b", 2}}));
  EXPECT_EQ(*v.find("a"), Value(3));
  EXPECT_EQ(v.find("c"), nullptr);
  // Looking up a key in something other than a dictionary gives null, just like a missing key, so
  // callers needn't check the kind first.
  EXPECT_EQ(Value(1).find("a"), nullptr);
}

TEST(Value, CopiesAreIndependentOfTheSourceContainers) {
  Value::List items = {1, 2};
  const Value v(items);
  // The source vector grows to three items after the value was built from it, and the value must
  // still hold two.
  items.push_back(3);
  EXPECT_EQ(v.listPayload()->size(), 2u);
}

TEST(Value, StringValueAndJsonString) {
  // The two texts part ways in a few places: null is empty as text, 1e15 takes an exponent as text
  // but is written out in JSON, and only JSON quotes and escapes a string. Infinity has no JSON
  // form, so that column is empty, and a NaN inside a list empties both. Dictionary keys come out
  // sorted, "a" before "b", whatever order they went in.
  const struct {
    Value value;
    std::string stringValue;
    std::string jsonString;
  } cases[] = {
      {Value(), "", "null"},
      {Value(true), "true", "true"},
      {Value(false), "false", "false"},
      {Value(-0.0), "0", "0"},
      {Value(3.0), "3", "3"},
      {Value(2.5), "2.5", "2.5"},
      {Value(1e15), "1e+15", "1000000000000000"},
      {Value(999999999999999.0), "999999999999999", "999999999999999"},
      {Value(kInfinity), "inf", ""},
      {Value("a/b \"q\""), "a/b \"q\"", "\"a/b \\\"q\\\"\""},
      {Value::list({1, "a"}), "[1,\"a\"]", "[1,\"a\"]"},
      {Value::dict({{"b", 1}, {"a", Value::list({})}}), "{\"a\":[],\"b\":1}", "{\"a\":[],\"b\":1}"},
      {Value::list({1, kNaN}), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.stringValue(), c.stringValue);
    EXPECT_EQ(c.value.jsonString(), c.jsonString);
  }
}

TEST(Value, AsNumber) {
  // Whitespace around the number, a leading plus and an exponent are accepted, and booleans count
  // as 1 and 0.
  const struct {
    Value value;
    double number;
  } cases[] = {
      {Value(4.5), 4.5},
      {Value(true), 1},
      {Value(false), 0},
      {Value(" 12.5\n"), 12.5},
      {Value("-3e2"), -300},
      {Value("+7"), 7},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.asNumber(), c.number) << c.value.jsonString();

  // The error quotes the text as it was given, with its spaces. Null is quoted as an empty text,
  // and a list or dictionary as its JSON. A one-item list isn't unwrapped to its number.
  const struct {
    Value value;
    std::string text;
  } failures[] = {
      {Value(" 12,5 "), " 12,5 "},
      {Value(""), ""},
      {Value("   "), "   "},
      {Value(), ""},
      {Value::list({1}), "[1]"},
      {Value::dict({{"a", 1}}), "{\"a\":1}"},
  };
  for (const auto& f : failures) {
    EXPECT_EQ(thrownBy([&] { f.value.asNumber(); }), BrindletError::conversion(f.text, "a number"));
  }
}

TEST(Value, AsBool) {
  // Any number but zero is true, and that includes NaN. Words are matched after trimming and
  // without regard to case; blank text and null are false.
  const struct {
    Value value;
    bool truth;
  } cases[] = {
      {Value(true), true},        {Value(false), false},   {Value(2), true},
      {Value(-0.0), false},       {Value(kNaN), true},     {Value(" Yes "), true},
      {Value("ON"), true},        {Value("1"), true},      {Value("OFF"), false},
      {Value(""), false},         {Value("\n"), false},    {Value("no"), false},
      {Value(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.asBool(), c.truth) << c.value.jsonString();

  const BrindletError maybe = thrownBy([] { Value("maybe").asBool(); });
  EXPECT_EQ(maybe, BrindletError::conversion("maybe", "true/false"));
  EXPECT_STREQ(maybe.what(), "Can't convert \u201Cmaybe\u201D to true/false");
  // An empty list is an error here, although null and empty text count as false.
  EXPECT_EQ(thrownBy([] { Value::list({}).asBool(); }), BrindletError::conversion("[]", "true/false"));
  // The number 2 is true, but as text only the known words and digits are accepted, so " 2 "
  // fails.
  EXPECT_EQ(thrownBy([] { Value(" 2 ").asBool(); }), BrindletError::conversion(" 2 ", "true/false"));
}

TEST(Value, AsList) {
  EXPECT_EQ(Value("a\n\nb\r\nc").asList(), (Value::List{"a", "b", "c"}));
  // Splits at the line separator, the vertical tab and the form feed, giving " 1 ", "", "2" and
  // "". The empty pieces are dropped, and the spaces within a line are kept.
  EXPECT_EQ(Value(" 1 \u2028\v2\f").asList(), (Value::List{" 1 ", "2"}));
  EXPECT_EQ(Value("").asList(), Value::List{});
  EXPECT_EQ(Value().asList(), Value::List{});
  EXPECT_EQ(Value::list({1, 2}).asList(), (Value::List{1, 2}));
  const Value dict = Value::dict({{"a", 1}});
  // A dictionary becomes one item rather than a list of its entries. Numbers and booleans are
  // wrapped the same way, even false, so only null, empty text and an empty list give no items.
  EXPECT_EQ(dict.asList(), Value::List{dict});
  EXPECT_EQ(Value(5).asList(), Value::List{5});
  EXPECT_EQ(Value(false).asList(), Value::List{false});
}

TEST(Value, IsEmptyAndTypeName) {
  // Emptiness is about having no content, not about being false: a single space, a list holding
  // null, false and 0 all count as filled.
  const struct {
    Value value;
    bool empty;
    const char* typeName;
  } cases[] = {
      {Value(), true, "nothing"},
      {Value(""), true, "text"},
      {Value(" "), false, "text"},
      {Value::list({}), true, "list"},
      {Value::list({Value()}), false, "list"},
      {Value::dict({}), true, "dictionary"},
      {Value(false), false, "boolean"},
      {Value(0), false, "number"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.isEmpty(), c.empty) << c.value.jsonString();
    EXPECT_EQ(c.value.typeName(), c.typeName);
  }
}

TEST(Value, ValueAtFollowsDictionaryKeysAndListIndexes) {
  // "count" is a real key here as well as the word that asks a list for its length, so the cases
  // can tell the two uses apart.
  const Value v = Value::dict({{"items", Value::list({10, 20, 30})},
                               {"count", "key"},
                               {"name", "abc"},
                               {kPrecomposed, 1}});
  using Path = std::vector<std::string>;
  // An empty path gives the value itself. On a list, "count" gives the length, 3, and an index is
  // a whole number from 0 that may carry a plus. Negative, fractional, padded, overflowing and
  // past-the-end indexes give nothing instead of throwing. "count" means nothing on a text or a
  // number.
  const struct {
    Path path;
    std::optional<Value> result;
  } cases[] = {
      {{}, v},
      {{"items", "count"}, Value(3)},
      {{"items", "0"}, Value(10)},
      {{"items", "2"}, Value(30)},
      {{"items", "+1"}, Value(20)},
      {{"items", "3"}, std::nullopt},
      {{"items", "-1"}, std::nullopt},
      {{"items", "1.0"}, std::nullopt},
      {{"items", " 1"}, std::nullopt},
      {{"items", "99999999999999999999"}, std::nullopt},
      {{"items", "count", "count"}, std::nullopt},
      {{"count"}, Value("key")},
      {{"name", "count"}, std::nullopt},
      {{"missing"}, std::nullopt},
      {{kDecomposed}, Value(1)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v.valueAt(c.path), c.result) << ::testing::PrintToString(c.path);
  }
}

TEST(Value, TruncatedShortensTextsForDisplay) {
  // The limit counts the characters kept, and the ellipsis comes on top of it. A text of exactly
  // that length is left alone.
  EXPECT_EQ(Value("abcdef").truncated(3), Value("abc\u2026"));
  EXPECT_EQ(Value("abc").truncated(3), Value("abc"));
  // A letter with its combining accent counts as one character, so a limit of 2 keeps four code
  // points and never parts an accent from its letter.
  EXPECT_EQ(Value("e\u0301e\u0301e\u0301").truncated(2), Value("e\u0301e\u0301\u2026"));
  EXPECT_EQ(Value(123456).truncated(2), Value(123456));

  // Lists are cut to 20 items and the texts inside them are shortened too: 25 items become 20, and
  // the last one reads "it…", with no extra item to mark the cut.
  Value::List long_;
  for (int i = 0; i < 25; ++i) long_.emplace_back("item" + std::to_string(i));
  const Value shortened = Value(long_).truncated(2);
  // Has to stop the test on failure, because back() on an empty list is undefined.
  ASSERT_EQ(shortened.listPayload()->size(), 20u);
  EXPECT_EQ(shortened.listPayload()->back(), Value("it\u2026"));

  // Only the dictionary's values are shortened; a shortened key could no longer be looked up.
  EXPECT_EQ(Value::dict({{"long key", "abcdef"}}).truncated(1),
            Value::dict({{"long key", "a\u2026"}}));
}

TEST(Value, InferredTypesAText) {
  // Stricter than asNumber and asBool, so that ordinary text isn't changed by accident: only
  // lowercase true and false become booleans, and " 5" keeps its space and stays text. 1e400 is
  // too large for a double and stays text as well.
  const struct {
    const char* text;
    Value value;
  } cases[] = {
      {"true", Value(true)},   {"false", Value(false)}, {"True", Value("True")},
      {"12", Value(12)},       {"1e3", Value(1000)},    {"-2.5", Value(-2.5)},
      {" 5", Value(" 5")},     {"nan", Value("nan")},   {"inf", Value("inf")},
      {"1e400", Value("1e400")}, {"", Value("")},      {"abc", Value("abc")},
  };
  for (const auto& c : cases) {
    const Value v = Value::inferred(c.text);
    EXPECT_EQ(v.kind(), c.value.kind()) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(BrindletError, Descriptions) {
  // For a type starting with "plugin:", the name shown is the first non-empty piece between dots,
  // so "..weather" still gives "weather". With no such piece, as in "plugin:.", the whole type is
  // quoted.
  const struct {
    BrindletError error;
    const char* description;
  } cases[] = {
      {BrindletError::unresolvedReference("step1.x"), "Unknown variable \u201Cstep1.x\u201D"},
      {BrindletError::conversion("abc", "a whole number"), "Can't convert \u201C" "abc\u201D to a whole number"},
      {BrindletError::missingParameter("path"), "Missing value for \u201Cpath\u201D"},
      {BrindletError::unknownType("plugin:weather.refresh"),
       "The plugin \u201Cweather\u201D isn't installed, or no longer provides this"},
      {BrindletError::unknownType("plugin:..weather"),
       "The plugin \u201Cweather\u201D isn't installed, or no longer provides this"},
      {BrindletError::unknownType("plugin:."),
       "The plugin \u201Cplugin:.\u201D isn't installed, or no longer provides this"},
      {BrindletError::unknownType("moveFile"), "Unknown item type \u201CmoveFile\u201D"},
      {BrindletError::message("Something broke."), "Something broke."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.description(), c.description);
    EXPECT_STREQ(c.error.what(), c.description);
  }
  // Errors made from the same text still differ when their kinds differ.
  EXPECT_NE(BrindletError::missingParameter("a"), BrindletError::unknownType("a"));
}

}  // namespace
}  // namespace brindlet
