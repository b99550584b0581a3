/*
 * Scans the text once from left to right and cuts it at the separators, so the pieces are usable
 * only while the original text lives.
 */
#include "builtins/helpers/text_pieces.h"

namespace brindlet {

std::vector<std::string_view> splitAtAny(std::string_view text,
                                         std::initializer_list<std::string_view> separators) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t matched = 0;
    for (std::string_view separator : separators) {
      // An empty separator would match everywhere with length zero and end the search before later
      // separators are tried.
      if (!separator.empty() && text.substr(at).starts_with(separator)) {
        matched = separator.size();
        break;
      }
    }
    if (matched == 0) {
      ++at;
      continue;
    }
    pieces.push_back(text.substr(start, at - start));
    at += matched;
    start = at;
  }
  // The rest is added even when empty, so there is at least one piece: "a>" split at ">" gives "a"
  // and "".
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace brindlet
