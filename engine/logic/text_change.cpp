/*
 * Edits a text by a named operation and reports the new text, whether the marker was found, and a
 * count. apply picks the helper by name; the literal searches run on a CharacterSearch and cut
 * their results out of the text it holds. Most results pass through changed, which counts
 * characters, while split counts its pieces itself. Missing arguments and unknown names are thrown
 * as messages, but a marker that simply isn't in the text gives a normal result with found false.
 */
#include "logic/text_change.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

#include "logic/character_search.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::TextChange {

namespace {

Result changed(std::string text) {
  // Counted before the return, whose first initializer moves the text away.
  const std::size_t count = text::characterCount(text);
  return {std::move(text), true, count};
}

// A missing marker yields empty text, not the unchanged input.
const Result noMatch{"", false, 0};

Result replace(std::string_view text, std::string_view find, std::string_view other,
               bool regex, MatchTimeLimit limit) {
  if (find.empty()) throw BrindletError::message("Say what to replace");
  if (regex) {
    const auto expression = Regex::compile(find);
    if (!expression) {
      throw BrindletError::message(quoted(find) +
                                   " isn't a regular expression that can be used");
    }
    // Searched separately because the replaced text can't tell: replacing "a" with "a" changes
    // nothing though it matched. Both passes are given the limit.
    const bool found = expression->findsMatch(text, limit);
    Result result = changed(expression->replacingMatches(text, other, limit));
    result.found = found;
    return result;
  }
  const CharacterSearch search(text);
  // Hits are offsets into this text, so the pieces must be cut from it and not from the parameter.
  const std::string& subject = search.text();
  std::string out;
  std::size_t copiedUpTo = 0;
  bool found = false;
  // Each search resumes at the end of the last hit, so hits don't overlap and inserted text is
  // never searched: "aaa" with "aa" replaced by "b" gives "ba".
  for (auto hit = search.find(find); hit; hit = search.find(find, hit->end)) {
    out.append(subject, copiedUpTo, hit->begin - copiedUpTo);
    out += other;
    copiedUpTo = hit->end;
    found = true;
  }
  // The rest after the last hit, or the whole text when there was none.
  out.append(subject, copiedUpTo);
  Result result = changed(std::move(out));
  result.found = found;
  return result;
}

Result partBeside(std::string_view operation, std::string_view text, std::string_view find) {
  if (find.empty()) throw BrindletError::message("Say what to look for");
  const CharacterSearch search(text);
  const auto hit = search.find(find);
  if (!hit) return noMatch;
  const std::string& subject = search.text();
  // Both sides are cut at the first hit and leave the marker out: "a=b=c" at "=" gives "a" before
  // and "b=c" after.
  return changed(operation == "before" ? subject.substr(0, hit->begin) : subject.substr(hit->end));
}

Result between(std::string_view text, std::string_view start, std::string_view end) {
  if (start.empty() || end.empty()) {
    throw BrindletError::message("Say where the part starts and where it ends");
  }
  const CharacterSearch search(text);
  const auto opening = search.find(start);
  if (!opening) return noMatch;
  // Looked for only behind the opening marker, so both markers may be the same: "|x|" between "|"
  // and "|" gives "x".
  const auto closing = search.find(end, opening->end);
  if (!closing) return noMatch;
  return changed(search.text().substr(opening->end, closing->begin - opening->end));
}

// The pieces of text cut at every occurrence of separator, or at runs of white space when the
// separator is empty.
std::vector<std::string_view> pieces(const CharacterSearch& search, std::string_view separator) {
  // The pieces are views into the text that search holds, so search must outlive them.
  const std::string_view subject = search.text();
  std::vector<std::string_view> out;
  if (separator.empty()) {
    std::size_t start = 0;
    for (std::string_view character : text::characters(subject)) {
      // Each character is a view into subject, so the distance between the pointers is its byte
      // offset.
      const std::size_t at = static_cast<std::size_t>(character.data() - subject.data());
      const auto first = text::firstScalar(character);
      if (first && text::isWhitespaceOrNewline(*first)) {
        // Every white-space character cuts, so two in a row leave an empty piece between them,
        // which split drops.
        out.push_back(subject.substr(start, at - start));
        start = at + character.size();
      }
    }
    out.push_back(subject.substr(start));
    return out;
  }
  std::size_t start = 0;
  for (auto hit = search.find(separator); hit; hit = search.find(separator, hit->end)) {
    out.push_back(subject.substr(start, hit->begin - start));
    start = hit->end;
  }
  // Always added, even when empty: "a,b," cut at "," gives "a", "b" and "".
  out.push_back(subject.substr(start));
  return out;
}

Result split(std::string_view text, std::string_view separator) {
  const CharacterSearch search(text);
  std::string joined;
  std::size_t count = 0;
  for (std::string_view piece : pieces(search, separator)) {
    piece = text::trimmedWhitespaceAndNewlines(piece);
    // Pieces empty after trimming are neither joined nor counted: " a ,, b" at "," gives two
    // lines, "a" and "b", and count 2.
    if (piece.empty()) continue;
    if (count > 0) joined += '\n';
    joined += piece;
    ++count;
  }
  // Found is true even when the separator never occurs; the text is then one trimmed piece, or
  // none if it was blank.
  return {std::move(joined), true, count};
}

std::string titleCased(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  // Without an iterator of ours, ICU finds the words itself; the root locale keeps the result
  // independent of the user's language.
  u.toTitle(nullptr, icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

// Letters, marks and digits of every script and "-._~" stay; everything else becomes its UTF-8
// bytes as %XX.
std::string urlEncoded(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char32_t scalar : text::scalars(text)) {
    const auto c = static_cast<UChar32>(scalar);
    // The general category decides, so "é" stays as it is, while a space becomes %20 and "€"
    // becomes %E2%82%AC.
    const bool kept = (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0 ||
                      scalar == U'-' || scalar == U'.' || scalar == U'_' || scalar == U'~';
    std::string bytes;
    text::appendScalar(bytes, scalar);
    if (kept) {
      out += bytes;
      continue;
    }
    // Unsigned, so that bytes from 0x80 up give an index of 8 to 15 for the high digit and not a
    // negative one.
    for (unsigned char byte : bytes) {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

// The first text of each entry is what apply compares with, so the two lists must change together.
std::vector<Choice> operations() {
  return {
      {"replace", "Replace", std::nullopt},
      {"before", "Take the part before", std::nullopt},
      {"after", "Take the part after", std::nullopt},
      {"between", "Take the part between", std::nullopt},
      {"split", "Split into lines", std::nullopt},
      {"trim", "Trim spaces and blank lines", std::nullopt},
      {"uppercase", "UPPERCASE", std::nullopt},
      {"lowercase", "lowercase", std::nullopt},
      {"titleCase", "Title Case", std::nullopt},
      {"urlEncode", "Encode for a web address", std::nullopt},
  };
}

Result apply(std::string_view operation, std::string_view text, std::string_view find,
             std::string_view other, bool regex, MatchTimeLimit limit) {
  if (operation == "replace") return replace(text, find, other, regex, limit);
  if (operation == "before" || operation == "after") return partBeside(operation, text, find);
  if (operation == "between") return between(text, find, other);
  if (operation == "split") return split(text, find);
  if (operation == "trim") return changed(std::string(text::trimmedWhitespaceAndNewlines(text)));
  if (operation == "uppercase") return changed(text::uppercased(text));
  if (operation == "lowercase") return changed(text::lowercased(text));
  if (operation == "titleCase") return changed(titleCased(text));
  if (operation == "urlEncode") return changed(urlEncoded(text));
  throw BrindletError::message(quoted(operation) + " isn't one of the changes");
}

}  // namespace brindlet::TextChange
