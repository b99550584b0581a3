/*
 * Searches bytes in the NFC form of a text, then keeps only the hits that begin and end between
 * characters. The constructor records those places once, find maps a hit back to offsets in the
 * text as written, and all the searches rely on isBoundary.
 */
#include "logic/character_search.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet {

CharacterSearch::CharacterSearch(std::string_view text) : text_(text) {
  const std::string& nfc = text_.nfc();
  boundaries_.push_back(0);
  for (std::string_view character : text::characters(nfc)) {
    // Each entry is the end of a character in bytes: "aé" gives 0, 1 and 3.
    boundaries_.push_back(static_cast<std::size_t>(character.data() - nfc.data()) + character.size());
  }
}

bool CharacterSearch::isBoundary(std::size_t nfcOffset) const {
  // The second test also lets find dereference the original offsets without checking them.
  return std::binary_search(boundaries_.begin(), boundaries_.end(), nfcOffset) &&
         text_.originalOffset(nfcOffset).has_value();
}

std::optional<CharacterSearch::Range> CharacterSearch::find(std::string_view needle, std::size_t from) const {
  const std::string wanted = text::nfc(needle);
  const auto start = text_.nfcOffset(from);
  if (wanted.empty() || !start) return std::nullopt;
  const std::string& nfc = text_.nfc();
  // Goes on by one byte after a refused hit, so that an overlapping one isn't missed.
  for (std::size_t at = nfc.find(wanted, *start); at != std::string::npos; at = nfc.find(wanted, at + 1)) {
    if (isBoundary(at) && isBoundary(at + wanted.size())) {
      return Range{*text_.originalOffset(at), *text_.originalOffset(at + wanted.size())};
    }
  }
  return std::nullopt;
}

bool CharacterSearch::startsWith(std::string_view needle) const {
  const std::string wanted = text::nfc(needle);
  return std::string_view(text_.nfc()).starts_with(wanted) && isBoundary(wanted.size());
}

bool CharacterSearch::endsWith(std::string_view needle) const {
  const std::string wanted = text::nfc(needle);
  const std::string& nfc = text_.nfc();
  return std::string_view(nfc).ends_with(wanted) && isBoundary(nfc.size() - wanted.size());
}

}  // namespace brindlet
