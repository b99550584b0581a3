// Where a sentence ends.
#include <algorithm>
#include <array>

#include "text/text.h"

namespace brindlet::text {

namespace {

constexpr std::array<std::string_view, 4> sentenceEnds = {".", "!", "?", "\u2026"};
// What may close around a sentence's end: quotes, guillemets and a bracket.
constexpr std::array<std::string_view, 8> closers = {"\"", "'", ")", "]", "\u201D", "\u2019", "\u00BB", "\u203A"};

bool endsWithAny(std::string_view text, std::span<const std::string_view> ends) {
  return std::any_of(ends.begin(), ends.end(), [&](std::string_view end) { return text.ends_with(end); });
}

// Repeats until a whole pass removes nothing, because closers nest in varying order: from
// `Done.")` the first pass takes the bracket and the second the quote.
std::string_view withoutClosers(std::string_view text) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (std::string_view closer : closers) {
      if (text.ends_with(closer)) {
        text.remove_suffix(closer.size());
        trimmed = true;
      }
    }
  }
  return text;
}

}  // namespace

std::string withFullStop(std::string_view sentence) {
  std::string finished(sentence);
  // Only the test ignores closers; the stop goes after them. `(see above)` becomes `(see above).`,
  // `(Done.)` stays as it is, and empty text becomes ".".
  if (!endsWithAny(withoutClosers(sentence), sentenceEnds)) finished += '.';
  return finished;
}

}  // namespace brindlet::text
