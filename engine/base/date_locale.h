#pragma once
// The locale dates are drawn in.
#include <unicode/locid.h>

#include <string_view>

namespace brindlet {

// The locale given by its ICU id ("de_DE"), or when none is given the person's: LC_ALL, then
// LC_TIME, then LANG. The C and POSIX locales read as en_US_POSIX.
icu::Locale dateLocale(std::string_view id = {});

}  // namespace brindlet
