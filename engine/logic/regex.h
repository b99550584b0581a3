#pragma once
// Regular expressions for texts that come from outside (names, trigger values, step outputs):
// ICU syntax, matched under a time limit so that a pattern that backtracks without end cannot
// freeze the engine. A compiled Regex is immutable and may be shared between threads; every
// match makes its own matcher.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

// How long one search (findsMatch, or replacingMatches over the whole text) may run, by the
// clock, whatever the pattern and the text; it ends a few milliseconds after at most.
struct MatchTimeLimit {
  std::chrono::milliseconds duration{2000};
};

class Regex {
 public:
  struct Options {
    bool caseInsensitive = false;
    bool dotMatchesLineBreaks = false;
  };

  // Nothing when the pattern does not compile.
  static std::optional<Regex> compile(std::string_view pattern, Options options);
  static std::optional<Regex> compile(std::string_view pattern) { return compile(pattern, {}); }

  // The pattern that stands for exactly this text.
  static std::string escaped(std::string_view literal);

  // Whether the expression finds a match anywhere in text. Throws BrindletError::message when
  // the search runs past the time limit or needs more than 8 MB to remember where to go back.
  bool findsMatch(std::string_view text, MatchTimeLimit limit = {}) const;

  // text with every match replaced by the template: "$0" is the whole match, "$1" onward the
  // bracketed groups (as many digits as still name a group), a backslash makes the next
  // character literal, and any other "$" stands for itself. Throws as findsMatch does.
  std::string replacingMatches(std::string_view text, std::string_view replacementTemplate,
                               MatchTimeLimit limit = {}) const;

  // Every match in text, in order: the whole match, then each bracketed group's text (empty for
  // a group that took no part). Throws as findsMatch does.
  std::vector<std::vector<std::string>> allMatches(std::string_view text, MatchTimeLimit limit = {}) const;

  const std::string& pattern() const { return pattern_; }

 private:
  struct Compiled;
  Regex(std::string pattern, std::shared_ptr<const Compiled> compiled)
      : pattern_(std::move(pattern)), compiled_(std::move(compiled)) {}

  std::string pattern_;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace brindlet
