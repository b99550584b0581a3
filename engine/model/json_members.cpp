/*
 * Finds the source text of chosen members of a JSON object without building any values.
 * topLevelMembers moves a Skimmer forward through the text once, member by member, and keeps a
 * view of each value whose key was asked for. The text is checked only as far as the walk needs,
 * so a result doesn't prove that the values are valid JSON, and what follows the closing brace
 * isn't looked at.
 */
#include "model/json_members.h"

namespace brindlet::json {

namespace {

// Walks a text from the front, skipping strings and nested values by their quotes and
// brackets alone.
class Skimmer {
 public:
  explicit Skimmer(std::string_view text) : text_(text) {}

  std::size_t at() const { return at_; }

  void skipSpace() {
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
  }

  bool take(char wanted) {
    // White space is passed even when the answer is false; the character that didn't match stays
    // next.
    skipSpace();
    if (at_ == text_.size() || text_[at_] != wanted) return false;
    ++at_;
    return true;
  }

  bool atQuote() {
    skipSpace();
    return at_ < text_.size() && text_[at_] == '"';
  }

  // Past the string whose opening quote is next; false when it doesn't close.
  bool skipString() {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '\\') {
        // Passes the escaped character, so \" doesn't end the string. After a final backslash the
        // position lies beyond the text, so the walk must stop on false.
        ++at_;
      } else if (c == '"') {
        return true;
      }
    }
    return false;
  }

  // Past one value; false when it doesn't close.
  bool skipValue() {
    skipSpace();
    if (at_ == text_.size()) return false;
    const char first = text_[at_];
    if (first == '"') return skipString();
    if (first == '{' || first == '[') return skipContainer();
    const std::size_t start = at_;
    while (at_ < text_.size() && !endsScalar(text_[at_])) ++at_;
    // An empty run means the value is absent, as in {"a":}.
    return at_ > start;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool endsScalar(char c) { return c == ',' || c == '}' || c == ']' || isSpace(c); }

  bool skipContainer() {
    // Starts on the opening bracket, which makes the depth 1 before any closing one is met. Both
    // kinds of bracket share the count.
    std::size_t depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        // Strings are passed whole, so brackets inside them don't count.
        if (!skipString()) return false;
        continue;
      }
      ++at_;
      if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return true;
      }
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<std::optional<std::string_view>>> topLevelMembers(
    std::string_view text, std::span<const std::string_view> keys) {
  // An empty entry means its key wasn't met; an empty result as a whole means the walk failed.
  std::vector<std::optional<std::string_view>> found(keys.size());
  Skimmer skimmer(text);
  if (!skimmer.take('{')) return std::nullopt;
  if (skimmer.take('}')) return found;
  do {
    if (!skimmer.atQuote()) return std::nullopt;
    const std::size_t keyStart = skimmer.at() + 1;
    if (!skimmer.skipString()) return std::nullopt;
    // Without the quotes: in {"ab":1} the key starts at 2 and the position is then 5, so the
    // length is 5 - 1 - 2 = 2.
    const std::string_view key = text.substr(keyStart, skimmer.at() - 1 - keyStart);
    // An escape could spell a wanted key in another way, so the walk gives up rather than miss it.
    if (key.find('\\') != std::string_view::npos) return std::nullopt;
    if (!skimmer.take(':')) return std::nullopt;
    skimmer.skipSpace();
    const std::size_t valueStart = skimmer.at();
    if (!skimmer.skipValue()) return std::nullopt;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A key named twice keeps its later value. The views point into text and last only as long
      // as it does.
      if (keys[i] == key) found[i] = text.substr(valueStart, skimmer.at() - valueStart);
    }
  } while (skimmer.take(','));
  if (!skimmer.take('}')) return std::nullopt;
  return found;
}

}  // namespace brindlet::json
