#pragma once
// The person's locale, decided in this one place for the whole program: collation, case,
// dates, numbers and money all ask here, so they never disagree about which locale is in force.
#include <unicode/locid.h>

#include <string_view>

namespace brindlet::text {

// The kinds of work a locale is chosen for, each with its own environment variable.
enum class LocaleCategory {
  collation,   // LC_COLLATE: the order of texts
  characters,  // LC_CTYPE: upper and lower case
  time,        // LC_TIME: names and layouts of dates
  numbers,     // LC_NUMERIC
  money,       // LC_MONETARY
};

// The locale the environment chooses for the category, read afresh on every call as POSIX
// says: LC_ALL when it is set and not empty, else the category's own variable, else LANG.
// "ll[_TT][.codeset][@modifier]" names a locale; a script modifier is kept ("sr_RS@latin" is
// Serbian in Latin letters). The C and POSIX locales, no name at all, and a name that is not
// well formed give the POSIX locale: for collation and case the root locale (ignoring case,
// "alpha" and "Alpha" sort together), for dates, numbers and money en_US_POSIX.
const icu::Locale& personLocale(LocaleCategory category);

// The locale named by an ICU id ("de_DE", "en_US_POSIX"), or the person's locale for dates when
// the id is empty. An id ICU cannot use gives the POSIX locale for dates.
icu::Locale dateLocale(std::string_view id = {});

}  // namespace brindlet::text
