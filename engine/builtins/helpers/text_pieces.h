#pragma once
// Splitting text at separators, shared by the small readers in this folder. Pieces are views
// into the text; empty pieces are kept, so each reader decides what to drop.
#include <initializer_list>
#include <string_view>
#include <vector>

namespace brindlet {

// The pieces between occurrences of any of the separators (each a whole text, matched at
// the earliest position, the first listed winning at the same position).
std::vector<std::string_view> splitAtAny(std::string_view text,
                                         std::initializer_list<std::string_view> separators);

inline std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
  return splitAtAny(text, {separator});
}

}  // namespace brindlet
