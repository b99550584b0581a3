/*
 * Fixes how the environment variables choose the person's locale and how POSIX locale names turn
 * into ICU ids. personLocale looks at LC_ALL first, then at the variable for the category asked
 * about, then at LANG, and takes the first that isn't empty. A name it can't accept gives the
 * POSIX locale instead of an error. dateLocale takes an explicit id and turns to the person's
 * locale when that id is empty.
 */
#include "text/locale.h"

#include <gtest/gtest.h>

#include <string>

#include "support/locale_environment.h"

namespace brindlet::text {
namespace {

using testing::LocaleVariables;
using testing::ScopedLocale;

// getName returns a C string that belongs to the locale object. Copying it into a std::string
// keeps it valid after the call and lets EXPECT_EQ compare the characters instead of pointers.
std::string nameOf(LocaleCategory category) { return personLocale(category).getName(); }

TEST(PersonLocale, FollowsLcAllThenTheCategoryThenLang) {
  const struct {
    // The entries are LANG, LC_ALL, the category's variable and its value. With LANG=de_DE and
    // LC_TIME=sv_SE, only dates turn Swedish; adding LC_ALL=fr_FR makes all three categories
    // French.
    LocaleVariables variables;
    const char* collation;
    const char* characters;
    const char* time;
  } cases[] = {
      {{"de_DE.UTF-8"}, "de_DE", "de_DE", "de_DE"},
      {{"de_DE.UTF-8", "fr_FR.UTF-8"}, "fr_FR", "fr_FR", "fr_FR"},
      {{"de_DE.UTF-8", "fr_FR.UTF-8", "LC_TIME", "sv_SE.UTF-8"}, "fr_FR", "fr_FR", "fr_FR"},
      {{"de_DE.UTF-8", nullptr, "LC_TIME", "sv_SE.UTF-8"}, "de_DE", "de_DE", "sv_SE"},
      {{"de_DE.UTF-8", nullptr, "LC_COLLATE", "sv_SE.UTF-8"}, "sv_SE", "de_DE", "de_DE"},
      {{"de_DE.UTF-8", nullptr, "LC_CTYPE", "tr_TR.UTF-8"}, "de_DE", "tr_TR", "de_DE"},
      // Set but empty counts as unset, for LC_ALL and the category alike.
      {{"tr_TR.UTF-8", ""}, "tr_TR", "tr_TR", "tr_TR"},
      {{"tr_TR.UTF-8", "", "LC_TIME", ""}, "tr_TR", "tr_TR", "tr_TR"},
      // Nobody chose: the root locale orders texts and maps case, en_US_POSIX draws dates.
      {{}, "", "", "en_US_POSIX"},
      {{""}, "", "", "en_US_POSIX"},
      {{"C"}, "", "", "en_US_POSIX"},
      {{"C.UTF-8"}, "", "", "en_US_POSIX"},
      {{"C.utf8"}, "", "", "en_US_POSIX"},
      {{"POSIX"}, "", "", "en_US_POSIX"},
      {{"de_DE.UTF-8", "C"}, "", "", "en_US_POSIX"},
  };
  for (const auto& c : cases) {
    ScopedLocale locale(c.variables);
    const auto shown = [](const char* value) { return value ? std::string(value) : "(unset)"; };
    const std::string label = "LANG=" + shown(c.variables.lang) + " LC_ALL=" + shown(c.variables.lcAll) + " " +
                              shown(c.variables.category) + "=" + shown(c.variables.categoryValue);
    // The same environment is asked about three categories, which shows that a variable such as
    // LC_TIME doesn't leak into the others.
    EXPECT_EQ(nameOf(LocaleCategory::collation), c.collation) << label;
    EXPECT_EQ(nameOf(LocaleCategory::characters), c.characters) << label;
    EXPECT_EQ(nameOf(LocaleCategory::time), c.time) << label;
  }
}

// Language and region are put into their usual case, the encoding is dropped, and a known modifier
// becomes a script or variant: latin gives Latn, valencia gives VALENCIA. @euro is dropped without
// making the name malformed, but an ICU keyword such as calendar=buddhist is refused.
TEST(PersonLocale, ReadsPosixNamesAndRefusesMalformedOnes) {
  const struct {
    const char* name;
    const char* icuId;
  } cases[] = {
      {"en_US.UTF-8", "en_US"},
      {"de_DE", "de_DE"},
      {"de", "de"},
      {"es_419.UTF-8", "es_419"},
      {"de_DE@euro", "de_DE"},
      {"sr_RS.UTF-8@latin", "sr_Latn_RS"},
      {"sr_RS@latin", "sr_Latn_RS"},
      {"uz_UZ.UTF-8@cyrillic", "uz_Cyrl_UZ"},
      {"ca_ES.UTF-8@valencia", "ca_ES_VALENCIA"},
      {"EN_us.utf8", "en_US"},
      // Malformed names: the POSIX locale.
      {"en_US@calendar=", "en_US_POSIX"},
      {"en@=", "en_US_POSIX"},
      {"en_US@calendar=buddhist", "en_US_POSIX"},
      {"de_DE.UTF-8@", "en_US_POSIX"},
      {"english", "en_US_POSIX"},
      {"e", "en_US_POSIX"},
      {"_US", "en_US_POSIX"},
      {"en_USA", "en_US_POSIX"},
      {"en_U$", "en_US_POSIX"},
      {"/usr/lib/locale/de_DE", "en_US_POSIX"},
      {"en_US_POSIX", "en_US_POSIX"},
  };
  for (const auto& c : cases) {
    // Each name has to read the same whichever variable it came from.
    for (const char* variable : {"LANG", "LC_ALL", "LC_TIME"}) {
      LocaleVariables variables;
      if (std::string_view(variable) == "LANG") variables.lang = c.name;
      if (std::string_view(variable) == "LC_ALL") variables.lcAll = c.name;
      // The whole set is replaced so that LC_ALL and LANG stay unset; a value in LC_ALL would win
      // over LC_TIME.
      if (std::string_view(variable) == "LC_TIME") variables = {nullptr, nullptr, "LC_TIME", c.name};
      ScopedLocale locale(variables);
      // Dates are asked for because the fallback has a name there. For collation and characters it
      // is the root locale, whose name is empty.
      EXPECT_EQ(nameOf(LocaleCategory::time), c.icuId) << variable << "=" << c.name;
    }
  }
}

TEST(PersonLocale, AnExplicitIdIsUsedWhenIcuCanUseIt) {
  ScopedLocale german({"de_DE.UTF-8"});
  EXPECT_STREQ(dateLocale("fr_FR").getName(), "fr_FR");
  // An empty id means that no choice was made, so the German environment decides.
  EXPECT_STREQ(dateLocale("").getName(), "de_DE");
  // A malformed id doesn't go back to the person's German but to the POSIX locale, as a malformed
  // variable does.
  EXPECT_STREQ(dateLocale("en@=").getName(), "en_US_POSIX");
}

}  // namespace
}  // namespace brindlet::text
