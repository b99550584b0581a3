/*
 * Wraps ICU regular expressions so that each search runs under a time limit and a cap on
 * backtracking memory. A compiled pattern sits behind a shared pointer; findsMatch, allMatches and
 * replacingMatches convert their text to UTF-16 and build a Search, which owns the matcher and its
 * deadline, then step through it with findNext. ICU failures during a search end in failSearch,
 * which turns the status into a BrindletError. Offsets from the matcher count UTF-16 units, so
 * slices are cut from the converted text and not from the UTF-8 input.
 */
#include "logic/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "logic/search_deadline.h"

namespace brindlet {

// Defined here so that the header needs no ICU include. Matchers refer back to the pattern they
// came from, so it has to outlive every Search made from it.
struct Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

std::string utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// 8 × 1,048,576 = 8,388,608 bytes. Going over it makes ICU fail with U_REGEX_STACK_OVERFLOW.
constexpr int32_t backtrackMemoryBytes = 8 << 20;

[[noreturn]] void failSearch(const std::string& pattern, UErrorCode status) {
  const std::string name = quoted(pattern);
  if (status == U_REGEX_TIME_OUT || status == U_REGEX_STOPPED_BY_CALLER) {
    throw BrindletError::message("The regular expression " + name +
                                 " took too long on this text, so it was stopped");
  }
  if (status == U_REGEX_STACK_OVERFLOW) {
    throw BrindletError::message("The regular expression " + name +
                                 " needed too much memory on this text, so it was stopped");
  }
  throw BrindletError::message("The regular expression " + name +
                               " couldn't be matched against this text");
}

// Returning false makes ICU give up with U_REGEX_STOPPED_BY_CALLER, which failSearch reports as a
// timeout. ICU passes the context as const; casting that away is valid because it points at the
// non-const deadline_ of a Search.
UBool U_CALLCONV keepMatching(const void* deadline, int32_t) {
  return static_cast<SearchDeadline*>(const_cast<void*>(deadline))->hasTimeLeft();
}

// ICU calls this as a find moves on to a new starting position, possibly once per character, hence
// the cheap check.
UBool U_CALLCONV keepFinding(const void* deadline, int64_t) {
  return static_cast<SearchDeadline*>(const_cast<void*>(deadline))->hasTimeLeftCheap();
}

// One search of a text under the time limit: the matcher reads the text through a
// DeadlineText, and the deadline also stops it from ICU's own callbacks.
class Search {
 public:
  Search(const icu::RegexPattern& pattern, const icu::UnicodeString& text, MatchTimeLimit limit,
         const std::string& source)
      : deadline_(limit.duration), text_(text, deadline_), source_(source) {
    // Each step runs only when those before it succeeded, because a failed matcher() can leave
    // matcher_ null.
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(pattern.matcher(status));
    if (U_SUCCESS(status)) matcher_->reset(text_.get());
    if (U_SUCCESS(status)) matcher_->setStackLimit(backtrackMemoryBytes, status);
    if (U_SUCCESS(status)) matcher_->setMatchCallback(keepMatching, &deadline_, status);
    if (U_SUCCESS(status)) matcher_->setFindProgressCallback(keepFinding, &deadline_, status);
    if (U_FAILURE(status)) failSearch(source_, status);
  }

  // The next match; false when there is none. A match found after the time ran out was found
  // in filler and does not count.
  bool findNext() {
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher_->find(status);
    // Checked before the ICU status, so running out of time wins over any other failure and over a
    // plain "no match", which would be just as unreliable.
    if (deadline_.isOver()) status = U_REGEX_TIME_OUT;
    if (U_FAILURE(status)) failSearch(source_, status);
    return found;
  }

  const icu::RegexMatcher& matcher() const { return *matcher_; }

 private:
  // The order of these members matters: text_ is built from deadline_, and matcher_ reads through
  // text_, so destruction in reverse order lets the matcher go first.
  SearchDeadline deadline_;
  DeadlineText text_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  // Only a reference, so the pattern string must outlive the Search; callers pass the pattern_ of
  // their Regex.
  const std::string& source_;
};

// The group number that "$" followed by the digits at i names: as many digits as still name a
// group, but at least one. Advances i past the digits used.
int32_t groupNumberAt(const icu::UnicodeString& t, int32_t& i, int32_t groupCount) {
  int32_t number = t.charAt(i) - u'0';
  ++i;
  while (i < t.length() && t.charAt(i) >= u'0' && t.charAt(i) <= u'9') {
    // With 12 groups "$123" reads 1, then 12, and stops because 123 is too large, so "3" stays as
    // text. The first digit is taken unchecked, so the caller must still compare the result with
    // groupCount.
    const int32_t longer = number * 10 + (t.charAt(i) - u'0');
    if (longer > groupCount) break;
    number = longer;
    ++i;
  }
  return number;
}

void appendExpansion(icu::UnicodeString& out, const icu::UnicodeString& replacement,
                     const icu::UnicodeString& subject, const icu::RegexMatcher& matcher,
                     const std::string& source) {
  const int32_t groupCount = matcher.groupCount();
  int32_t i = 0;
  while (i < replacement.length()) {
    const UChar c = replacement.charAt(i);
    const bool digitFollows = i + 1 < replacement.length() && replacement.charAt(i + 1) >= u'0' &&
                              replacement.charAt(i + 1) <= u'9';
    // A backslash at the very end has nothing to escape and is copied as it is.
    if (c == u'\\' && i + 1 < replacement.length()) {
      // Reads a whole code point, so a character stored as a surrogate pair is copied complete and
      // i moves on by 3 rather than 2.
      const UChar32 next = replacement.char32At(i + 1);
      out.append(next);
      i += 1 + U16_LENGTH(next);
    } else if (c == u'$' && digitFollows) {
      ++i;
      const int32_t group = groupNumberAt(replacement, i, groupCount);
      if (group > groupCount) continue;  // a group the expression does not have gives nothing
      UErrorCode status = U_ZERO_ERROR;
      const int32_t start = matcher.start(group, status);
      const int32_t end = matcher.end(group, status);
      if (U_FAILURE(status)) failSearch(source, status);
      // ICU gives -1 as the start of a group that took no part in the match; such a group adds
      // nothing.
      if (start >= 0) out.append(subject, start, end - start);
    } else {
      out.append(c);
      ++i;
    }
  }
}

}  // namespace

std::optional<Regex> Regex::compile(std::string_view pattern, Options options) {
  uint32_t flags = 0;
  if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options.dotMatchesLineBreaks) flags |= UREGEX_DOTALL;
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), pattern.size())), flags, where,
      status));
  if (U_FAILURE(status) || !compiled) return std::nullopt;
  auto holder = std::make_shared<Compiled>();
  holder->pattern = std::move(compiled);
  return Regex(std::string(pattern), std::move(holder));
}

std::string Regex::escaped(std::string_view literal) {
  std::string out;
  out.reserve(literal.size() * 2);
  for (char c : literal) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters, which a backslash would split.
    // Letters and digits stay bare because a backslash would give them a meaning, as in "\d" or
    // "\1".
    const bool plain = byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                       (c >= 'A' && c <= 'Z');
    if (!plain) out += '\\';
    out += c;
  }
  return out;
}

bool Regex::findsMatch(std::string_view text, MatchTimeLimit limit) const {
  const icu::UnicodeString subject =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  Search search(*compiled_->pattern, subject, limit, pattern_);
  return search.findNext();
}

std::vector<std::vector<std::string>> Regex::allMatches(std::string_view text, MatchTimeLimit limit) const {
  const icu::UnicodeString subject =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  // One Search serves the whole loop, so the time limit covers all matches together, not each one.
  Search search(*compiled_->pattern, subject, limit, pattern_);
  std::vector<std::vector<std::string>> matches;
  while (search.findNext()) {
    std::vector<std::string>& groups = matches.emplace_back();
    for (int32_t group = 0; group <= search.matcher().groupCount(); ++group) {
      UErrorCode status = U_ZERO_ERROR;
      const icu::UnicodeString found = search.matcher().group(group, status);
      if (U_FAILURE(status)) failSearch(pattern_, status);
      groups.push_back(utf8(found));
    }
  }
  return matches;
}

std::string Regex::replacingMatches(std::string_view text, std::string_view replacementTemplate,
                                    MatchTimeLimit limit) const {
  const icu::UnicodeString subject =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  const icu::UnicodeString replacement = icu::UnicodeString::fromUTF8(
      icu::StringPiece(replacementTemplate.data(), replacementTemplate.size()));
  Search search(*compiled_->pattern, subject, limit, pattern_);
  icu::UnicodeString out;
  int32_t copiedUpTo = 0;
  while (search.findNext()) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = search.matcher().start(status);
    const int32_t end = search.matcher().end(status);
    if (U_FAILURE(status)) failSearch(pattern_, status);
    // For "a1b2", the pattern "\d" and the template "<$0>", the first match copies "a", adds "<1>"
    // and sets copiedUpTo to 2; the second copies "b" and adds "<2>", giving "a<1>b<2>".
    out.append(subject, copiedUpTo, start - copiedUpTo);
    appendExpansion(out, replacement, subject, search.matcher(), pattern_);
    copiedUpTo = end;
  }
  out.append(subject, copiedUpTo, subject.length() - copiedUpTo);
  return utf8(out);
}

}  // namespace brindlet
