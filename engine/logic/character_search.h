#pragma once
// Exact, case-sensitive search for whole characters under canonical equivalence, as texts are
// compared everywhere: both sides are taken in NFC, and an occurrence must begin and end
// between characters (so "e" is not found inside "é", whichever way it was written).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

class CharacterSearch {
 public:
  struct Range {
    std::size_t begin;
    std::size_t end;
  };

  explicit CharacterSearch(std::string_view text);

  // The NFC form of the text; ranges are byte offsets into it.
  const std::string& text() const { return text_; }

  // The first occurrence of needle beginning at or after from. An empty needle is never found.
  std::optional<Range> find(std::string_view needle, std::size_t from = 0) const;
  bool contains(std::string_view needle) const { return find(needle).has_value(); }
  // An empty needle is always a prefix and a suffix.
  bool startsWith(std::string_view needle) const;
  bool endsWith(std::string_view needle) const;

 private:
  bool isBoundary(std::size_t offset) const;

  std::string text_;
  std::vector<std::size_t> boundaries_;  // ascending, 0 and the length included
};

}  // namespace brindlet
