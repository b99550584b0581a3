/*
 * Pins how step parameters are read: which defaults are filled in at construction, and how each
 * typed accessor converts a stored value or fails. Each test builds a Params from a literal
 * dictionary, with a list of specs where defaults matter, and reads it back through the accessors.
 * Failures are compared as whole texts through failureOf, so a change of wording breaks these
 * tests just as a change of conversion does.
 */
#include "catalogue/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/catalogue/fixture_registry.h"
#include "engine/base/failure_text.h"

namespace brindlet {
namespace {

using testing::failureOf;

TEST(Params, DefaultsFillOnlyMissingKeys) {
  const auto paramSpecs = testing::echoAction().descriptor.params;
  Params filled(Value::Dict{{"text", Value()}}, paramSpecs);
  EXPECT_TRUE(filled.value("text").isNull()) << "a present null stays";
  EXPECT_EQ(filled.value("times"), Value(1));

  Params empty(Value::Dict{{"times", ""}}, paramSpecs);
  EXPECT_EQ(empty.value("times"), Value("")) << "a present empty text stays";
  EXPECT_EQ(empty.value("text"), Value(""));

  std::vector<ParamSpec> twice = {
      {.key = "a", .label = "A", .kind = ParamKind::text(), .defaultValue = "first"},
      {.key = "a", .label = "A", .kind = ParamKind::text(), .defaultValue = "second"}};
  // When two specs share a key, the first one's default is kept and the second doesn't overwrite
  // it.
  EXPECT_EQ(Params(Value::Dict{}, twice).value("a"), Value("first"));

  EXPECT_EQ(Params(Value::Dict{{"x", 1}}).values.size(), 1u) << "the plain form adds nothing";
}

TEST(Params, TextAccessors) {
  Params params(Value::Dict{{"n", 3.0}, {"padded", " \n hello \t"}, {"blank", " \n "}});
  EXPECT_EQ(params.string("n"), "3");
  EXPECT_EQ(params.string("missing"), "");
  EXPECT_TRUE(params.value("missing").isNull());
  EXPECT_EQ(params.requiredString("padded"), "hello");
  EXPECT_EQ(failureOf([&] { params.requiredString("blank"); }), "Missing value for \u201Cblank\u201D");
  EXPECT_EQ(failureOf([&] { params.requiredString("missing"); }), "Missing value for \u201Cmissing\u201D");
}

TEST(Params, NumberAccessors) {
  Params params(Value::Dict{{"empty", ""},
                            {"null", Value()},
                            {"emptyList", Value::List{}},
                            {"spaces", "   "},
                            {"text", " 12.5 "},
                            {"comma", "12,5"},
                            {"yes", true},
                            {"list", Value::list({1, "a"})},
                            {"half", 2.5},
                            {"minusHalf", -2.5},
                            {"big", 999999999999.4},
                            {"tooBig", 1e12},
                            {"infinite", std::numeric_limits<double>::infinity()}});
  // An absent key, empty text, null and an empty list all count as missing. Three spaces do not:
  // they are a value that fails to convert, so the next message quotes them untrimmed.
  for (std::string key : {"missing", "empty", "null", "emptyList"}) {
    EXPECT_EQ(failureOf([&] { params.number(key); }), "Missing value for \u201C" + key + "\u201D");
  }
  EXPECT_EQ(failureOf([&] { params.number("spaces"); }), "Can't convert \u201C   \u201D to a number");
  EXPECT_EQ(failureOf([&] { params.number("comma"); }), "Can't convert \u201C12,5\u201D to a number");
  EXPECT_EQ(failureOf([&] { params.number("list"); }), "Can't convert \u201C[1,\"a\"]\u201D to a number");
  EXPECT_EQ(params.number("text"), 12.5);
  EXPECT_EQ(params.number("yes"), 1);

  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. 999999999999.4 still rounds to
  // an accepted number, while 1e12 is refused instead of being clamped.
  EXPECT_EQ(params.integer("half"), 3);
  EXPECT_EQ(params.integer("minusHalf"), -3);
  EXPECT_EQ(params.integer("big"), 999999999999);
  EXPECT_EQ(failureOf([&] { params.integer("tooBig"); }),
            "Can't convert \u201C1000000000000\u201D to a whole number");
  // The expected text comes from Value::format, so this check doesn't fix how infinity is spelled.
  EXPECT_EQ(failureOf([&] { params.integer("infinite"); }),
            "Can't convert \u201C" + Value::format(INFINITY) + "\u201D to a whole number");
  EXPECT_EQ(failureOf([&] { params.integer("empty"); }), "Missing value for \u201Cempty\u201D");
}

TEST(Params, BoolAccessor) {
  Params params(Value::Dict{{"on", " Yes "}, {"off", "OFF"}, {"maybe", "maybe"}, {"zero", 0}});
  // Unlike number, boolean reads a missing key as false instead of failing. Text that is present
  // but not recognised still fails.
  EXPECT_FALSE(params.boolean("missing"));
  EXPECT_TRUE(params.boolean("on"));
  EXPECT_FALSE(params.boolean("off"));
  EXPECT_FALSE(params.boolean("zero"));
  EXPECT_EQ(failureOf([&] { params.boolean("maybe"); }), "Can't convert \u201Cmaybe\u201D to true/false");
}

}  // namespace
}  // namespace brindlet
