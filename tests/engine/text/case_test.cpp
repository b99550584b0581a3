#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>

#include "text/text.h"

namespace brindlet::text {
namespace {

// Sets ICU's default locale (the person's locale) for one test.
class DefaultLocale {
 public:
  explicit DefaultLocale(const char* name) : saved_(icu::Locale::getDefault()) { setDefault(icu::Locale(name)); }
  ~DefaultLocale() { setDefault(saved_); }

 private:
  static void setDefault(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
  }
  icu::Locale saved_;
};

TEST(Case, MappingIsFullAndLocaleIndependent) {
  const struct {
    std::string text, lower, upper;
  } cases[] = {
      {"Hello, World 1", "hello, world 1", "HELLO, WORLD 1"},
      {"Stra\u00DFe", "stra\u00DFe", "STRASSE"},
      {"\u0130stanbul", "i\u0307stanbul", "\u0130STANBUL"},    // root locale: no Turkish rules
      {"isim", "isim", "ISIM"},
      {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", "\u039F\u0394\u039F\u03A3"},  // final sigma
      {"\uFB01", "\uFB01", "FI"},
      {"\xFF" "a", "\xFF" "a", "\xFF" "A"},
  };
  DefaultLocale turkish("tr_TR");  // the person's locale must not matter
  for (const auto& c : cases) {
    EXPECT_EQ(lowercased(c.text), c.lower) << c.text;
    EXPECT_EQ(uppercased(c.text), c.upper) << c.text;
  }
}

TEST(Case, InsensitiveEqualityUsesFullCaseFolding) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"HeLLo", "hello", true},
      {"Stra\u00DFe", "STRASSE", true},
      {"\u03A3\u03B1\u03C2", "\u03C3\u03B1\u03C3", true},   // sigma in every form
      {"CAF\u00C9", "cafe\u0301", true},                   // case and canonical equivalence together
      {"\u0130", "i\u0307", true},
      {"\u0130", "i", false},
      {"\u212A", "k", true},                               // Kelvin sign
      {"abc", "abd", false},
      {"e", "\u00E9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(caseInsensitiveEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
  EXPECT_EQ(caseFolded("Stra\u00DFe"), "strasse");
}

TEST(Case, LocalizedContainsIgnoresCaseOnWholeCharacters) {
  const struct {
    std::string haystack, needle;
    bool contained;
  } cases[] = {
      {"Hello World", "o w", true},
      {"Hello World", "WORLD", true},
      {"Hello World", "", false},
      {"", "", false},
      {"", "a", false},
      {"abc", "abcd", false},
      {"GROSSE Stra\u00DFe", "strasse", true},
      {"Caf\u00C9", "cafe\u0301", true},
      {"cafe\u0301", "cafe", false},       // "e" is not found inside "é"
      {"cafe\u0301s", "\u0301", false},
      {"a\r\nb", "\nb", false},            // nor LF inside CR LF
      {"e", "\u00E9", false},              // accents still count
  };
  for (const auto& c : cases)
    EXPECT_EQ(localizedCaseInsensitiveContains(c.haystack, c.needle), c.contained) << c.haystack << " / " << c.needle;
}

TEST(Case, LocalizedContainsPairsDottedAndDotlessIByLanguage) {
  EXPECT_TRUE(localizedCaseInsensitiveContains("ISTANBUL", "istanbul"));
  DefaultLocale turkish("tr_TR");
  EXPECT_FALSE(localizedCaseInsensitiveContains("ISTANBUL", "istanbul"));
  EXPECT_TRUE(localizedCaseInsensitiveContains("\u0130STANBUL", "istanbul"));
  EXPECT_TRUE(localizedCaseInsensitiveContains("ISPARTA", "\u0131sparta"));
}

TEST(Collation, FollowsThePersonsLocale) {
  EXPECT_LT(localizedCompare("apple", "Banana"), 0);
  EXPECT_LT(localizedCompare("a", "A"), 0);  // lower case first at tertiary strength
  EXPECT_LT(localizedCompare("\u00E9clair", "f"), 0);
  EXPECT_EQ(localizedCompare("cafe\u0301", "caf\u00E9"), 0);
  EXPECT_EQ(localizedCaseInsensitiveCompare("HELLO", "hello"), 0);
  EXPECT_NE(localizedCaseInsensitiveCompare("hello", "h\u00E9llo"), 0);
  EXPECT_LT(localizedCaseInsensitiveCompare("alpha", "BETA"), 0);
  {
    DefaultLocale swedish("sv_SE");
    EXPECT_GT(localizedCompare("\u00E4", "z"), 0);  // ä sorts after z in Swedish
  }
  EXPECT_LT(localizedCompare("\u00E4", "z"), 0);
}

}  // namespace
}  // namespace brindlet::text
