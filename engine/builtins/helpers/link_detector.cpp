#include "builtins/helpers/link_detector.h"

#include <algorithm>
#include <array>
#include <optional>

#include "builtins/helpers/percent_encoding.h"
#include "text/ascii.h"
#include "text/text.h"
#include "text/url.h"

namespace brindlet {

namespace {

constexpr std::string_view asciiAddressPunctuation = "-._~:/?#[]@!$&'()*+,;=%";

// Characters that can appear in an address as people write it: the ASCII characters an
// address allows, and letters and digits of any script.
bool isAddressCharacter(char32_t c) {
  if (c < 0x80) {
    return text::isAsciiAlphanumeric(c) ||
           asciiAddressPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
  }
  return text::isLetter(c) || text::isNumber(c);
}

bool isHostCharacter(char32_t c) { return text::isAsciiAlphanumeric(c) || c == '-' || c == '.'; }

// Endings for bare site names besides the two-letter country endings.
constexpr std::array<std::u32string_view, 40> genericEndings = {
    U"com",     U"org",    U"net",     U"edu",     U"gov",    U"mil",   U"int",    U"info",
    U"biz",     U"name",   U"pro",     U"app",     U"dev",    U"page",  U"online", U"site",
    U"tech",    U"store",  U"shop",    U"blog",    U"cloud",  U"xyz",   U"live",   U"link",
    U"chat",    U"team",   U"zone",    U"space",   U"world",  U"email", U"video",  U"social",
    U"digital", U"agency", U"company", U"network", U"events", U"media", U"news",   U"mobi"};

std::u32string asciiLowercased(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out) {
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  }
  return out;
}

bool isSiteEnding(std::u32string_view label) {
  if (label.size() < 2 || !std::all_of(label.begin(), label.end(), text::isAsciiLetter)) return false;
  if (label.size() == 2) return true;
  return std::find(genericEndings.begin(), genericEndings.end(), asciiLowercased(label)) !=
         genericEndings.end();
}

// Without sentence punctuation and unbalanced closing brackets at its end.
std::u32string_view withoutTrailingPunctuation(std::u32string_view s) {
  static constexpr std::u32string_view sentencePunctuation = U".,:;!?'*";
  long openRound = std::count(s.begin(), s.end(), U'(') - std::count(s.begin(), s.end(), U')');
  long openSquare = std::count(s.begin(), s.end(), U'[') - std::count(s.begin(), s.end(), U']');
  while (!s.empty()) {
    const char32_t last = s.back();
    const bool strayClosing = (last == ')' && openRound < 0) || (last == ']' && openSquare < 0);
    if (!strayClosing && sentencePunctuation.find(last) == std::u32string_view::npos) break;
    if (last == ')') ++openRound;
    if (last == ']') ++openSquare;
    s.remove_suffix(1);
  }
  return s;
}

// Characters outside ASCII percent-encoded as UTF-8; the ASCII characters of an address stay.
std::string encoded(std::u32string_view s) {
  return percentEncoded(text::fromScalars(s), asciiAddressPunctuation);
}

// A run with "://": the scheme is the scheme characters just before it, starting with a letter.
std::optional<std::string> linkWithScheme(std::u32string_view run, std::size_t separator) {
  std::size_t start = separator;
  while (start > 0 && isUrlSchemeCharacter(run[start - 1])) --start;
  while (start < separator && !text::isAsciiLetter(run[start])) ++start;
  if (start == separator) return std::nullopt;
  const std::u32string scheme = asciiLowercased(run.substr(start, separator - start));
  if (scheme != U"http" && scheme != U"https") return std::nullopt;
  const std::u32string_view rest = withoutTrailingPunctuation(run.substr(separator + 3));
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return std::nullopt;
  }
  return encoded(scheme) + "://" + encoded(rest);
}

// A run without a scheme: a site name (labels between dots, ending in a known ending or
// starting with "www."), an optional port, and an optional path, query or fragment.
std::optional<std::string> bareSiteLink(std::u32string_view run) {
  if (run.find(U'@') != std::u32string_view::npos) return std::nullopt;  // an e-mail address
  while (!run.empty() && !text::isAsciiAlphanumeric(run.front())) run.remove_prefix(1);

  std::size_t hostEnd = 0;
  while (hostEnd < run.size() && isHostCharacter(run[hostEnd])) ++hostEnd;
  std::u32string_view host = run.substr(0, hostEnd);
  while (host.ends_with(U'.')) host.remove_suffix(1);
  if (host.find(U"..") != std::u32string_view::npos) return std::nullopt;
  const std::size_t lastDot = host.rfind(U'.');
  if (lastDot == std::u32string_view::npos) return std::nullopt;
  const bool www = asciiLowercased(host.substr(0, 4)) == U"www.";
  const std::u32string_view ending = host.substr(lastDot + 1);
  if (!(isSiteEnding(ending) ||
        (www && ending.size() >= 2 && std::all_of(ending.begin(), ending.end(), text::isAsciiLetter)))) {
    return std::nullopt;
  }

  std::size_t end = host.size();
  if (end + 1 < run.size() && run[end] == ':' && text::isAsciiDigit(run[end + 1])) {
    ++end;
    while (end < run.size() && text::isAsciiDigit(run[end])) ++end;
  }
  if (end < run.size()) {
    const char32_t next = run[end];
    if (next == '/' || next == '?' || next == '#') {
      end = run.size();
    } else if (text::isAsciiAlphanumeric(next) || next == '_' || next == '-') {
      return std::nullopt;
    }
  }
  return "http://" + encoded(withoutTrailingPunctuation(run.substr(0, end)));
}

}  // namespace

std::vector<std::string> detectWebLinks(std::string_view input) {
  const std::u32string scalars = text::scalars(input);
  const std::u32string_view all(scalars);
  std::vector<std::string> links;
  std::size_t at = 0;
  while (at < all.size()) {
    if (!isAddressCharacter(all[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < all.size() && isAddressCharacter(all[end])) ++end;
    const std::u32string_view run = all.substr(at, end - at);
    const std::size_t separator = run.find(U"://");
    auto link =
        separator == std::u32string_view::npos ? bareSiteLink(run) : linkWithScheme(run, separator);
    if (link) links.push_back(std::move(*link));
    at = end;
  }
  return links;
}

}  // namespace brindlet
