/*
 * Scores a text in one pass from left to right, taking the first place where each typed character
 * fits and giving points for that place.
 */
#include "logic/fuzzy_match.h"

#include <string>

#include "text/text.h"

namespace brindlet::FuzzyMatch {

namespace {

bool isWordCharacter(std::string_view character) {
  return text::startsWithLetter(character) || text::startsWithNumber(character);
}

}  // namespace

std::optional<long long> score(std::string_view query, std::string_view text) {
  const std::string loweredQuery = text::nfc(text::lowercased(query));
  std::vector<std::string_view> wanted;
  for (std::string_view character : text::characters(loweredQuery)) {
    const auto first = text::firstScalar(character);
    if (!first || !text::isWhiteSpaceProperty(*first)) wanted.push_back(character);
  }
  if (wanted.empty()) return 0;

  const std::string loweredText = text::nfc(text::lowercased(text));
  const std::vector<std::string_view> characters = text::characters(loweredText);
  long long points = 0;
  std::size_t position = 0;
  // -2 keeps a match at position 0 from passing for the continuation of a run.
  long long previous = -2;
  for (std::string_view character : wanted) {
    while (position < characters.size() && characters[position] != character) ++position;
    if (position == characters.size()) return std::nullopt;
    points += 1;
    if (position == 0 || !isWordCharacter(characters[position - 1])) points += 6;
    if (static_cast<long long>(position) == previous + 1) points += 4;
    if (position == 0) points += 4;
    previous = static_cast<long long>(position);
    ++position;
  }
  // "ab" earns 18 points in "a b", giving 1797, and 16 in "ab", giving 1598. Subtracting the
  // length puts the shorter text first when points are equal.
  return points * 100 - static_cast<long long>(characters.size());
}

}  // namespace brindlet::FuzzyMatch
