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

std::string localizedCaseInsensitiveSortKey(std::string_view text) {
  const icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const icu::Collator& collator = *collators().ignoringCase;
  std::string key(64, '\0');
  for (;;) {
    // The length counts the zero byte that ends the key; no other byte of it is zero.
    const int32_t length =
        collator.getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length <= 0) return {};
    const bool fitted = static_cast<std::size_t>(length) <= key.size();
    key.resize(static_cast<std::size_t>(length));
    if (fitted) break;
  }
  key.pop_back();
  return key;
}

int localizedStandardCompare(std::string_view a, std::string_view b) {
  return compareWith(*collators().standard, a, b);
}

}  // namespace brindlet::text
