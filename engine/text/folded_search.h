#pragma once
// The search localizedCaseInsensitiveContains (text.h) makes, in two halves, for searching with
// one needle many times: each text folded once, then searched.
#include <string>
#include <string_view>

namespace brindlet::text {

// A text as that search compares it: folded as the person's language pairs letters, in NFC.
std::string foldedForSearch(std::string_view s);
// The search on texts already foldedForSearch.
bool foldedContains(std::string_view foldedHaystack, std::string_view foldedNeedle);

}  // namespace brindlet::text
