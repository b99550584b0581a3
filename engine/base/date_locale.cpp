/*
 * Picks the ICU locale for dates from an explicit id or the environment.
 */
#include "base/date_locale.h"

#include <cstdlib>
#include <string>

namespace brindlet {

icu::Locale dateLocale(std::string_view id) {
  std::string name(id);
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    if (!name.empty()) break;
    if (const char* value = std::getenv(variable)) name = value;
  }
  // Only the part before the encoding or modifier is compared, so "C.UTF-8" counts as "C".
  const std::string_view language = std::string_view(name).substr(0, name.find_first_of(".@"));
  if (language.empty() || language == "C" || language == "POSIX") return icu::Locale("en_US_POSIX");
  return icu::Locale::createCanonical(name.c_str());
}

}  // namespace brindlet
