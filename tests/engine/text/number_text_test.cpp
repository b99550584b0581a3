/*
 * Checks the conversions between numbers and text both ways. Two writers turn a double into text,
 * and two readers turn text into a double or a 64-bit integer, giving an empty optional for text
 * they refuse. The tables sit on the boundaries: where digits give way to an exponent, where a
 * double overflows or underflows, and which near-numbers are turned away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/text/non_finite_numbers.h"
#include "text/text.h"

namespace brindlet::text {
namespace {

using testing::kInfinity;

// Whole numbers below 1e15 in size are plain digits: 999999999999999 keeps its 15 digits, while
// 1e15 becomes "1e+15". Negative zero and negative NaN both lose their sign.
TEST(FormatNumber, WritesWholeNumbersAsDigitsAndOthersAsShortestText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {42.0, "42"},
      {-7.0, "-7"},
      {-0.0, "0"},
      {0.0, "0"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {1e15, "1e+15"},
      {-1e15, "-1e+15"},
      {1.5e15, "1.5e+15"},
      {9007199254740992.0, "9.007199254740992e+15"},
      {1e16, "1e+16"},
      {1e300, "1e+300"},
      {1.5e300, "1.5e+300"},
      {2.5, "2.5"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1234.5, "1234.5"},
      {123456789012345.6, "123456789012345.6"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {0.00001, "1e-05"},
      {1e-7, "1e-07"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {kInfinity, "inf"},
      {-kInfinity, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(ShortestDouble, ReadsBackAsTheSameDouble) {
  // These values need exact digits: 0.30000000000000004 is a different double from 0.3, so
  // dropping the last digit would read back as another number.
  for (double x : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-5, 123456.789e10, 5e-324, 1e22, 0.30000000000000004}) {
    const std::string text = shortestDouble(x);
    EXPECT_EQ(parseNumber(text), x) << text;
  }
  EXPECT_EQ(shortestDouble(2.0), "2");
  // Unlike formatNumber, which writes "0" here, shortestDouble keeps the sign, so negative zero
  // survives a round trip.
  EXPECT_EQ(shortestDouble(-0.0), "-0");
  EXPECT_EQ(shortestDouble(1e14), "100000000000000");
}

TEST(ParseNumber, AcceptsThePlatformsLocaleFreeForms) {
  // A value out of range is accepted, not refused: "1e400" gives infinity and "1e-400" gives zero.
  // Hexadecimal takes a binary exponent, so "-0X1.8P1" is -(1.5 × 2) = -3.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0", 0},        {"12.5", 12.5},   {"-12.5", -12.5}, {"+1", 1},          {".5", 0.5},
      {"5.", 5},       {"-.5", -0.5},    {"1e3", 1000},    {"1E3", 1000},      {"1e+3", 1000},
      {"2.5e-3", 0.0025}, {"007", 7},    {"0x10", 16},     {"0x1p3", 8},       {"-0X1.8P1", -3},
      {"0x.8", 0.5},   {"inf", kInfinity}, {"-Infinity", -kInfinity}, {"+INF", kInfinity},
      {"1e400", kInfinity}, {"-1e400", -kInfinity}, {"1e-400", 0}, {"5e-324", 5e-324},
      {"0x1p99999", kInfinity}, {"0x1p-99999", 0},
  };
  for (const auto& c : cases) {
    const auto parsed = parseNumber(c.text);
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.value) << c.text;
  }
  EXPECT_EQ(parseNumber("1" + std::string(400, '0')), kInfinity);
  EXPECT_EQ(parseNumber("0." + std::string(400, '0') + "1"), 0.0);
  // The digits alone are 1e-401, too small for a double, so the exponent must be applied before
  // rounding: -401 + 500 = 99.
  EXPECT_EQ(parseNumber("0." + std::string(400, '0') + "1e500"), 1e99);
  // Negative zero compares equal to zero, so only the sign bit can show that the minus was kept.
  EXPECT_TRUE(std::signbit(*parseNumber("-0")));
  EXPECT_TRUE(std::signbit(*parseNumber("-1e-400")));
  // NaN is unequal even to itself, so these can't go in the table above.
  EXPECT_TRUE(std::isnan(*parseNumber("nan")));
  EXPECT_TRUE(std::isnan(*parseNumber("-NaN")));
}

TEST(ParseNumber, RefusesEverythingElse) {
  // The whole text must be a number: spaces, a trailing newline, a second sign and digits outside
  // ASCII are each enough to refuse it.
  for (const char* text : {"", " 1", "1 ", "1,5", "1_000", "+", "-", ".", "+-1", "--1", "++1", "1e", "1e+",
                           "e3", "1.2.3", "0x", "0xg", "0x-1", "0x+1", "infinit", "nan(1)", "1f", "one",
                           "\u0661", "１", "1\n"})
    EXPECT_FALSE(parseNumber(text).has_value()) << text;
}

TEST(ParseInteger, AcceptsASignAndDigitsWithinRange) {
  EXPECT_EQ(parseInteger("0"), 0);
  EXPECT_EQ(parseInteger("+12"), 12);
  EXPECT_EQ(parseInteger("-12"), -12);
  EXPECT_EQ(parseInteger("9223372036854775807"), std::numeric_limits<long long>::max());
  EXPECT_EQ(parseInteger("-9223372036854775808"), std::numeric_limits<long long>::min());
  // One past the maximum is refused, not clamped, and "1e3" and "0x10" fail here although
  // parseNumber reads both.
  for (const char* text : {"", "+", "-", "+-1", "-+1", " 1", "1.0", "1e3", "0x10", "9223372036854775808", "١"})
    EXPECT_FALSE(parseInteger(text).has_value()) << text;
}

}  // namespace
}  // namespace brindlet::text
