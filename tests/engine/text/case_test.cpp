/*
 * Covers changing case, comparing and searching without regard to case, and sorting by the
 * person's language. Case mapping and folding give the same result in every locale, while
 * localized search and collation follow the locale variables in the environment. ScopedLocale sets
 * those variables for one block, and the calls made inside it must pick up the change at once. The
 * last tests repeat their checks over a list of environments, so the order also holds where no
 * locale was chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/locale_environment.h"
#include "text/text.h"

namespace brindlet::text {
namespace {

using testing::everyKindOfLocale;
using testing::ScopedLocale;

// Full mapping may change the length: ß becomes SS in upper case, and İ becomes i plus a combining
// dot in lower case. Sigma depends on its place, with ς at the end of a word. A byte that isn't
// valid UTF-8 passes through unchanged.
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
  // Under Turkish rules \"isim\" would become \"İSİM\" in upper case, so a mapping that looked at
  // the locale would fail the table.
  ScopedLocale turkish({"tr_TR.UTF-8"});  // the person's locale must not matter
  for (const auto& c : cases) {
    EXPECT_EQ(lowercased(c.text), c.lower) << c.text;
    EXPECT_EQ(uppercased(c.text), c.upper) << c.text;
  }
}

// Folding isn't the same as lowercasing: ß folds to ss, and the final sigma folds to the ordinary
// one. Accents still separate texts, but the way an accent is spelled doesn't.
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

// A match must begin and end at character boundaries, so \"cafe\" isn't found in a text whose last
// character is e plus an accent. An empty needle is never contained, unlike with
// std::string::find.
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
  const struct {
    testing::LocaleVariables variables;
    bool turkish;
  } cases[] = {
      {{"tr_TR.UTF-8"}, true},
      {{"tr_TR.UTF-8", ""}, true},  // an empty LC_ALL counts as unset
      {{"en_US.UTF-8", nullptr, "LC_CTYPE", "az_AZ.UTF-8"}, true},
      {{"en_US.UTF-8", "", "LC_CTYPE", "tr_TR.UTF-8"}, true},
      {{"tr_TR.UTF-8", "de_DE.UTF-8"}, false},
      {{"tr_TR.UTF-8", nullptr, "LC_CTYPE", "C.UTF-8"}, false},
      {{"en_US.UTF-8"}, false},
      {{"C.UTF-8"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    ScopedLocale locale(c.variables);
    // The variables may be null, and building a std::string from a null pointer is undefined,
    // hence the replacement texts.
    const std::string label = std::string(c.variables.lang ? c.variables.lang : "no LANG") + " LC_ALL=" +
                              (c.variables.lcAll ? c.variables.lcAll : "(unset)");
    EXPECT_EQ(localizedCaseInsensitiveContains("ISTANBUL", "istanbul"), !c.turkish) << label;
    EXPECT_EQ(localizedCaseInsensitiveContains("\u0130stanbul", "istanbul"), c.turkish) << label;
    EXPECT_EQ(localizedCaseInsensitiveContains("ISPARTA", "\u0131sparta"), c.turkish) << label;
    EXPECT_TRUE(localizedCaseInsensitiveContains("Hello World", "WORLD")) << label;
  }
}

TEST(Collation, FollowsThePersonsLocale) {
  EXPECT_LT(localizedCompare("apple", "Banana"), 0);
  EXPECT_LT(localizedCompare("a", "A"), 0);  // lower case first at tertiary strength
  EXPECT_LT(localizedCompare("\u00E9clair", "f"), 0);
  EXPECT_EQ(localizedCompare("cafe\u0301", "caf\u00E9"), 0);
  EXPECT_EQ(localizedCaseInsensitiveCompare("HELLO", "hello"), 0);
  // Ignoring case doesn't ignore accents, so these two stay different.
  EXPECT_NE(localizedCaseInsensitiveCompare("hello", "h\u00E9llo"), 0);
  EXPECT_LT(localizedCaseInsensitiveCompare("alpha", "BETA"), 0);
  {
    ScopedLocale swedish({"sv_SE.UTF-8"});
    EXPECT_GT(localizedCompare("\u00E4", "z"), 0);  // ä sorts after z in Swedish
  }
  {
    // LC_COLLATE alone decides the order here, although LANG asks for English.
    ScopedLocale swedishOrder({"en_US.UTF-8", nullptr, "LC_COLLATE", "sv_SE.UTF-8"});
    EXPECT_GT(localizedCompare("\u00E4", "z"), 0);
  }
  // Both scopes have ended, so the surrounding locale is back and ä sorts with a again.
  EXPECT_LT(localizedCompare("\u00E4", "z"), 0);
}

// Capitals never sort before every small letter, also where nobody chose a locale.
TEST(Collation, IgnoringCaseInterleavesCapitalsInEveryLocale) {
  const auto sorted = [](std::vector<std::string> names, int (*compare)(std::string_view, std::string_view)) {
    // Names that differ only in case compare as equal, and a stable sort leaves them in the order
    // given. That is why Alpha comes out before alpha below; an unstable sort could swap them.
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    return names;
  };
  using Names = std::vector<std::string>;
  for (const auto& environment : everyKindOfLocale) {
    ScopedLocale locale(environment.variables);
    EXPECT_EQ(sorted({"beta", "Alpha", "Birne", "alpha"}, localizedCaseInsensitiveCompare),
              (Names{"Alpha", "alpha", "beta", "Birne"}))
        << environment.label;
    EXPECT_EQ(sorted({"Zeta", "b", "a"}, localizedStandardCompare), (Names{"a", "b", "Zeta"})) << environment.label;
    // Digits compare by their numeric value, so 2 comes before 10 although the character 1 is less
    // than 2.
    EXPECT_EQ(sorted({"file10", "File2", "file1"}, localizedStandardCompare), (Names{"file1", "File2", "file10"}))
        << environment.label;
    // This comparison does tell case apart, but only between otherwise equal letters: a comes
    // before A, and both come before b.
    EXPECT_EQ(sorted({"b", "B", "a", "A"}, localizedCompare), (Names{"a", "A", "b", "B"})) << environment.label;
  }
}

// A key compares as the texts do, pair by pair, in every locale.
TEST(Collation, CaseInsensitiveSortKeysOrderAsTheComparisonDoes) {
  const std::vector<std::string> names = {"",      "beta",  "Alpha",      "alpha", "Birne", "\u00C4rger", "zebra",
                                          "h\u00E9llo", "HELLO", "hello", "cafe\u0301", "caf\u00E9", "file10", "File2",
                                          "\u03A9", "\u65E5\u672C", "a b",  "a-b",   "\u0130stanbul", "istanbul"};
  // Comparisons may return a number of any size, so only the signs can be matched.
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  for (const auto& environment : everyKindOfLocale) {
    ScopedLocale locale(environment.variables);
    for (const std::string& a : names) {
      for (const std::string& b : names) {
        // Each pair is tried in both orders and each name against itself. Equal texts therefore
        // need equal keys, as with HELLO and hello or the two spellings of café, or sorting by key
        // would separate them.
        EXPECT_EQ(sign(localizedCaseInsensitiveSortKey(a).compare(localizedCaseInsensitiveSortKey(b))),
                  sign(localizedCaseInsensitiveCompare(a, b)))
            << environment.label << ": " << a << " / " << b;
      }
    }
  }
}

}  // namespace
}  // namespace brindlet::text
