#include "logic/character_search.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet {

CharacterSearch::CharacterSearch(std::string_view text) : text_(text::nfc(text)) {
  boundaries_.push_back(0);
  for (std::string_view character : text::characters(text_)) {
    boundaries_.push_back(static_cast<std::size_t>(character.data() - text_.data()) +
                          character.size());
  }
}

bool CharacterSearch::isBoundary(std::size_t offset) const {
  return std::binary_search(boundaries_.begin(), boundaries_.end(), offset);
}

std::optional<CharacterSearch::Range> CharacterSearch::find(std::string_view needle,
                                                            std::size_t from) const {
  const std::string wanted = text::nfc(needle);
  if (wanted.empty()) return std::nullopt;
  for (std::size_t at = text_.find(wanted, from); at != std::string::npos;
       at = text_.find(wanted, at + 1)) {
    if (isBoundary(at) && isBoundary(at + wanted.size())) return Range{at, at + wanted.size()};
  }
  return std::nullopt;
}

bool CharacterSearch::startsWith(std::string_view needle) const {
  const std::string wanted = text::nfc(needle);
  return std::string_view(text_).starts_with(wanted) && isBoundary(wanted.size());
}

bool CharacterSearch::endsWith(std::string_view needle) const {
  const std::string wanted = text::nfc(needle);
  return std::string_view(text_).ends_with(wanted) && isBoundary(text_.size() - wanted.size());
}

}  // namespace brindlet
