#pragma once
// Exact, case-sensitive search for whole characters under canonical equivalence, as texts are
// compared everywhere: both sides are searched in NFC, and an occurrence must begin and end
// between characters (so "e" is not found inside "é", whichever way it was written). Ranges are
// places in the text as written, so that what a search cuts out keeps its bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/normalized_text.h"

namespace brindlet {

class CharacterSearch {
 public:
  struct Range {
    std::size_t begin;
    std::size_t end;
  };

  explicit CharacterSearch(std::string_view text);

  // The text as written; ranges are byte offsets into it.
  const std::string& text() const { return text_.original(); }

  // The first occurrence of needle beginning at or after from (0, or the end of an earlier
  // occurrence). An empty needle is never found.
  std::optional<Range> find(std::string_view needle, std::size_t from = 0) const;
  bool contains(std::string_view needle) const { return find(needle).has_value(); }
  // An empty needle is always a prefix and a suffix.
  bool startsWith(std::string_view needle) const;
  bool endsWith(std::string_view needle) const;

 private:
  // Whether an occurrence may begin or end at this offset of the NFC form.
  bool isBoundary(std::size_t nfcOffset) const;

  text::NormalizedText text_;
  std::vector<std::size_t> boundaries_;  // of characters in the NFC form, ascending, 0 and the length included
};

}  // namespace brindlet
