// Ordering texts as a person of the collation locale expects.
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <memory>

#include "text/locale.h"
#include "text/text.h"

namespace brindlet::text {

namespace {

// The collators for the person's collation locale, one set per thread (a collator in use must
// not be shared); they are made again when the locale changes.
struct Collators {
  std::string localeName;
  std::unique_ptr<icu::Collator> exact;
  std::unique_ptr<icu::Collator> ignoringCase;  // secondary strength: case and width differences vanish
  std::unique_ptr<icu::Collator> standard;      // ignoring case, runs of digits by their value
};

Collators& collators() {
  thread_local Collators cached;
  const icu::Locale& locale = personLocale(LocaleCategory::collation);
  if (cached.exact && cached.localeName == locale.getName()) return cached;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> exact(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !exact) {
    status = U_ZERO_ERROR;
    exact.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !exact) std::abort();  // ICU's data is missing
  }
  std::unique_ptr<icu::Collator> ignoringCase(exact->clone());
  ignoringCase->setStrength(icu::Collator::SECONDARY);
  std::unique_ptr<icu::Collator> standard(ignoringCase->clone());
  status = U_ZERO_ERROR;
  standard->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  cached = Collators{locale.getName(), std::move(exact), std::move(ignoringCase), std::move(standard)};
  return cached;
}

int compareWith(const icu::Collator& collator, std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator.compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

}  // namespace

int localizedCompare(std::string_view a, std::string_view b) { return compareWith(*collators().exact, a, b); }

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
  return compareWith(*collators().ignoringCase, a, b);
}

int localizedStandardCompare(std::string_view a, std::string_view b) {
  return compareWith(*collators().standard, a, b);
}

}  // namespace brindlet::text
