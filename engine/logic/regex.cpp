#include "logic/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "logic/quoted.h"
#include "base/brindlet_error.h"

namespace brindlet {

struct Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

std::string utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

[[noreturn]] void failSearch(const std::string& pattern, UErrorCode status) {
  const std::string name = quoted(pattern);
  if (status == U_REGEX_TIME_OUT) {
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

// A matcher over text with the time limit set; the matcher refers to text, which must outlive it.
std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::RegexPattern& pattern,
                                              const icu::UnicodeString& text,
                                              MatchTimeLimit limit, const std::string& source) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  if (U_SUCCESS(status)) matcher->setTimeLimit(limit.units, status);
  if (U_FAILURE(status)) failSearch(source, status);
  return matcher;
}

// The group number that "$" followed by the digits at i names: as many digits as still name a
// group, but at least one. Advances i past the digits used.
int32_t groupNumberAt(const icu::UnicodeString& t, int32_t& i, int32_t groupCount) {
  int32_t number = t.charAt(i) - u'0';
  ++i;
  while (i < t.length() && t.charAt(i) >= u'0' && t.charAt(i) <= u'9') {
    const int32_t longer = number * 10 + (t.charAt(i) - u'0');
    if (longer > groupCount) break;
    number = longer;
    ++i;
  }
  return number;
}

void appendExpansion(icu::UnicodeString& out, const icu::UnicodeString& replacement,
                     const icu::RegexMatcher& matcher, const std::string& source) {
  const int32_t groupCount = matcher.groupCount();
  int32_t i = 0;
  while (i < replacement.length()) {
    const UChar c = replacement.charAt(i);
    const bool digitFollows = i + 1 < replacement.length() && replacement.charAt(i + 1) >= u'0' &&
                              replacement.charAt(i + 1) <= u'9';
    if (c == u'\\' && i + 1 < replacement.length()) {
      const UChar32 next = replacement.char32At(i + 1);
      out.append(next);
      i += 1 + U16_LENGTH(next);
    } else if (c == u'$' && digitFollows) {
      ++i;
      const int32_t group = groupNumberAt(replacement, i, groupCount);
      if (group > groupCount) continue;  // a group the expression does not have gives nothing
      UErrorCode status = U_ZERO_ERROR;
      const icu::UnicodeString caught = matcher.group(group, status);
      if (U_FAILURE(status)) failSearch(source, status);
      out.append(caught);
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
  auto matcher = matcherFor(*compiled_->pattern, subject, limit, pattern_);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = matcher->find(status);
  if (U_FAILURE(status)) failSearch(pattern_, status);
  return found;
}

std::string Regex::replacingMatches(std::string_view text, std::string_view replacementTemplate,
                                    MatchTimeLimit limit) const {
  const icu::UnicodeString subject =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  const icu::UnicodeString replacement = icu::UnicodeString::fromUTF8(
      icu::StringPiece(replacementTemplate.data(), replacementTemplate.size()));
  auto matcher = matcherFor(*compiled_->pattern, subject, limit, pattern_);
  icu::UnicodeString out;
  int32_t copiedUpTo = 0;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status)) {
    const int32_t start = matcher->start(status);
    const int32_t end = matcher->end(status);
    out.append(subject, copiedUpTo, start - copiedUpTo);
    appendExpansion(out, replacement, *matcher, pattern_);
    copiedUpTo = end;
  }
  if (U_FAILURE(status)) failSearch(pattern_, status);
  out.append(subject, copiedUpTo, subject.length() - copiedUpTo);
  return utf8(out);
}

}  // namespace brindlet
