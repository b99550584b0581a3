/*
 * Records which stretches of a text NFC rewrites, and translates byte offsets between the two
 * forms from that record. The constructor cuts the original into stretches normalised one by one
 * and fills changes_ in ascending order for both forms; both offset methods then call mapped with
 * the roles of the forms swapped. While changes_ is empty, nfc() returns the original and offsets
 * map to themselves.
 */
#include "text/normalized_text.h"

#include <algorithm>

#include "text/nfc_normalizer.h"
#include "text/scalar_decoding.h"
#include "text/text.h"

namespace brindlet::text {

namespace {

// Maps offset across the changes, whose stretches `begin` and `end` pick out in the form the
// offset is in and `otherBegin` and `otherEnd` in the other form.
template <typename Changes, typename Field>
std::optional<std::size_t> mapped(const Changes& changes, std::size_t offset, Field begin, Field end,
                                  Field otherBegin, Field otherEnd) {
  // Finds the last change beginning at or before offset. For "e", U+0301, "x" the change is {0, 3,
  // 0, 2}: NFC offset 2 maps to 3 + (2 - 2) = 3, while NFC offset 1 lies inside and has no
  // counterpart.
  const auto after = std::upper_bound(changes.begin(), changes.end(), offset,
                                      [&](std::size_t at, const auto& change) { return at < change.*begin; });
  if (after == changes.begin()) return offset;
  const auto& change = *std::prev(after);
  if (offset == change.*begin) return change.*otherBegin;
  if (offset < change.*end) return std::nullopt;
  return change.*otherEnd + (offset - change.*end);
}

}  // namespace

NormalizedText::NormalizedText(std::string_view original) : original_(original) {
  if (text::nfc(original) == original) return;
  const icu::Normalizer2& normalizer = nfcNormalizer();
  std::string normalized;
  normalized.reserve(original.size());
  std::size_t start = 0;
  // The change is recorded before form is appended, while normalized.size() is still where the
  // stretch begins in the NFC form.
  const auto closeStretch = [&](std::size_t end, bool asWritten) {
    const std::string_view stretch = original.substr(start, end - start);
    const std::string form = asWritten ? std::string(stretch) : text::nfc(stretch);
    if (form != stretch) changes_.push_back({start, end, normalized.size(), normalized.size() + form.size()});
    normalized += form;
    start = end;
  };
  for (std::size_t i = 0; i < original.size();) {
    const std::size_t at = i;
    bool valid = true;
    const char32_t c = decodeScalar(original, i, valid);
    if (!valid) {
      // Bytes that are no UTF-8 stand alone, as they are.
      closeStretch(at, false);
      closeStretch(i, true);
    } else if (at > start && normalizer.hasBoundaryBefore(static_cast<UChar32>(c))) {
      closeStretch(at, false);
    }
  }
  // The loop closes a stretch only on meeting the next one, so the last is still open here.
  closeStretch(original.size(), false);
  if (!changes_.empty()) nfc_ = std::move(normalized);
}

std::optional<std::size_t> NormalizedText::originalOffset(std::size_t nfcOffset) const {
  return mapped(changes_, nfcOffset, &Change::nfcBegin, &Change::nfcEnd, &Change::originalBegin,
                &Change::originalEnd);
}

std::optional<std::size_t> NormalizedText::nfcOffset(std::size_t originalOffset) const {
  return mapped(changes_, originalOffset, &Change::originalBegin, &Change::originalEnd, &Change::nfcBegin,
                &Change::nfcEnd);
}

}  // namespace brindlet::text
