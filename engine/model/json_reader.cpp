// Reads JSON text into Value in one pass over its bytes. Containers being read are kept on
// heap stacks (no recursion), so hostile deep input never overflows the call stack.
//
// A refusal names the 1-based byte where reading stopped: the byte that cannot stand where it
// does, or, for a whole token in the wrong place (a "]" after a ",", a second top-level value),
// its last byte; text that ends too early stops one past its end. These are the positions that
// nlohmann-json gives (the JSON fuzz target holds the two readers to each other).
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/brindlet_error.h"
#include "model/json.h"
#include "text/ascii.h"
#include "text/scalar_decoding.h"

namespace brindlet::json {

namespace {

BrindletError syntaxError(std::size_t byte) {
  return BrindletError::message("The data isn't valid JSON (error at byte " + std::to_string(byte) +
                                ").");
}

bool isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The first byte from p on that a string cannot copy as it stands: a quote, a backslash, a
// control character or the first byte of a multi-byte sequence (which must be checked); end
// when there is none. Eight bytes are tested at a time.
const char* findStringSpecial(const char* p, const char* end) {
  constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
  for (; end - p >= 8; p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t quote = w ^ (ones * '"');
    const std::uint64_t backslash = w ^ (ones * '\\');
    // Each term sets the high bit of the bytes it looks for; a borrow sets it wrongly only
    // above a byte that rightly has it, so the lowest byte flagged is exact.
    const std::uint64_t flagged = (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) |
                                   ((w - ones * 0x20) & ~w) | w) &
                                  highs;
    if (flagged != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(flagged)
                                                                 : std::countl_zero(flagged);
      return p + bit / 8;
    }
  }
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return p;
  }
  return end;
}

// Whether a number that from_chars finds out of range is too large for a double rather than
// too close to zero. Doubles reach from about 1e-324 to 1e308, so the place of the first
// significant digit settles it; an exponent of any length is taken without overflowing.
bool isTooLargeJsonNumber(const char* p, const char* last) {
  if (*p == '-') ++p;
  std::int64_t place = 0;  // the power of ten just above the first significant digit
  if (*p == '0') {
    for (p += 2; p < last && *p == '0'; ++p) --place;  // the zeros after "0."
  } else {
    for (; p != last && text::isAsciiDigit(*p); ++p) ++place;
  }
  while (p != last && *p != 'e' && *p != 'E') ++p;
  if (p == last) return place > 0;
  ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::int64_t exponent = 0;
  for (; p != last && exponent < 100'000'000'000'000'000; ++p) exponent = exponent * 10 + (*p - '0');
  return place + (negative ? -exponent : exponent) > 0;
}

class JsonReader {
 public:
  JsonReader(std::string_view text, const CancellationToken& cancellation)
      : text_(text), p_(text.data()), end_(text.data() + text.size()), cancellation_(cancellation) {}

  Value read();

 private:
  struct OpenContainer {
    bool isDict;
    std::size_t first;  // a list's: where its elements start on items_
    Value::Dict dict;   // a dictionary's entries so far
    Value* pending;     // a dictionary's: the value of the key last read, still to be read
  };

  [[noreturn]] void failAt(const char* at) const {
    throw syntaxError(static_cast<std::size_t>(at - text_.data()) + 1);
  }
  [[noreturn]] void failAtToken();
  // The byte being read; at the end a NUL, which parse() has refused within the text.
  char current() const { return p_ == end_ ? '\0' : *p_; }
  bool at(char c) const { return p_ != end_ && *p_ == c; }
  bool atDigit() const { return p_ != end_ && text::isAsciiDigit(*p_); }
  void skipWhitespace() {
    while (p_ != end_ && isWhitespace(*p_)) ++p_;
  }
  void skipByteOrderMark();
  void readLiteral(std::string_view word);
  std::string readString();
  void readEscape(std::string& out);
  char32_t readHex4();
  bool scanNumber();
  double readNumber();
  void open(bool isDict);
  void readKey();
  void closeList();
  void closeDict();
  template <class Payload>
  void add(Payload&& payload);

  const std::string_view text_;
  const char* p_;
  const char* const end_;
  const CancellationToken& cancellation_;
  std::size_t closedDicts_ = 0;  // the cancellation is looked at every so many
  std::vector<OpenContainer> frames_;
  std::vector<Value> items_;  // the elements of the open lists
  Value root_;
};

Value JsonReader::read() {
  skipByteOrderMark();
  while (true) {
    // A value starts here.
    skipWhitespace();
    switch (current()) {
      case '[':
        open(false);
        skipWhitespace();
        if (!at(']')) continue;
        ++p_;
        closeList();
        break;
      case '{':
        open(true);
        skipWhitespace();
        if (!at('}')) {
          readKey();
          continue;
        }
        ++p_;
        closeDict();
        break;
      case '"':
        add(readString());
        break;
      case 't':
        readLiteral("true");
        add(true);
        break;
      case 'f':
        readLiteral("false");
        add(false);
        break;
      case 'n':
        readLiteral("null");
        add(nullptr);
        break;
      default:
        if (!at('-') && !atDigit()) failAtToken();
        add(readNumber());
    }
    // A value has ended: close the containers it completes, up to one that goes on.
    while (true) {
      skipWhitespace();
      if (frames_.empty()) {
        if (p_ != end_) failAtToken();
        return std::move(root_);
      }
      const bool isDict = frames_.back().isDict;
      if (at(',')) {
        ++p_;
        if (isDict) {
          skipWhitespace();
          readKey();
        }
        break;
      }
      if (!at(isDict ? '}' : ']')) failAtToken();
      ++p_;
      if (isDict) {
        closeDict();
      } else {
        closeList();
      }
    }
  }
}

// A token that cannot stand here: it is read whole first, so the refusal names its last byte
// (or the byte where reading it failed).
void JsonReader::failAtToken() {
  switch (current()) {
    case '"':
      readString();
      break;
    case 't':
      readLiteral("true");
      break;
    case 'f':
      readLiteral("false");
      break;
    case 'n':
      readLiteral("null");
      break;
    case '[':
    case ']':
    case '{':
    case '}':
    case ':':
    case ',':
      ++p_;
      break;
    default:
      if (!at('-') && !atDigit()) failAt(p_);
      scanNumber();
  }
  failAt(p_ - 1);
}

// A byte order mark may open the text; text that starts like one and is not one is refused.
void JsonReader::skipByteOrderMark() {
  static constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
  if (p_ == end_ || static_cast<unsigned char>(*p_) != mark[0]) return;
  for (int k = 1; k < 3; ++k) {
    if (p_ + k == end_ || static_cast<unsigned char>(p_[k]) != mark[k]) failAt(p_ + k);
  }
  p_ += 3;
}

void JsonReader::readLiteral(std::string_view word) {
  for (std::size_t k = 1; k < word.size(); ++k) {
    if (p_ + k == end_ || p_[k] != word[k]) failAt(p_ + k);
  }
  p_ += word.size();
}

std::string JsonReader::readString() {
  std::string out;
  const char* run = ++p_;  // the bytes from here on are copied as they stand
  while (true) {
    p_ = findStringSpecial(p_, end_);
    if (p_ == end_) failAt(end_);
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      const std::string_view last(run, static_cast<std::size_t>(p_ - run));
      ++p_;
      if (out.empty()) return std::string(last);  // no escapes: made in one go
      out += last;
      return out;
    }
    if (c == '\\') {
      out.append(run, static_cast<std::size_t>(p_ - run));
      readEscape(out);
      run = p_;
    } else if (c < 0x20) {
      failAt(p_);
    } else {
      // A multi-byte sequence stays in the run once it is known to be whole.
      std::size_t i = static_cast<std::size_t>(p_ - text_.data());
      bool valid;
      text::decodeScalar(text_, i, valid);
      if (!valid) failAt(p_);
      p_ = text_.data() + i;
    }
  }
}

void JsonReader::readEscape(std::string& out) {
  if (++p_ == end_) failAt(end_);
  switch (*p_++) {
    case '"': out.push_back('"'); return;
    case '\\': out.push_back('\\'); return;
    case '/': out.push_back('/'); return;
    case 'b': out.push_back('\b'); return;
    case 'f': out.push_back('\f'); return;
    case 'n': out.push_back('\n'); return;
    case 'r': out.push_back('\r'); return;
    case 't': out.push_back('\t'); return;
    case 'u': break;
    default: failAt(p_ - 1);
  }
  char32_t scalar = readHex4();
  if (scalar >= 0xD800 && scalar <= 0xDBFF) {
    // A high surrogate is only whole with a low one escaped right after it.
    if (!at('\\')) failAt(p_);
    ++p_;
    if (!at('u')) failAt(p_);
    ++p_;
    const char32_t low = readHex4();
    if (low < 0xDC00 || low > 0xDFFF) failAt(p_ - 1);
    scalar = 0x10000 + ((scalar - 0xD800) << 10) + (low - 0xDC00);
  } else if (scalar >= 0xDC00 && scalar <= 0xDFFF) {
    failAt(p_ - 1);
  }
  text::appendScalar(out, scalar);
}

char32_t JsonReader::readHex4() {
  char32_t value = 0;
  for (int k = 0; k < 4; ++k, ++p_) {
    const char c = current();
    int digit;
    if (text::isAsciiDigit(c)) {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      failAt(p_);
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

// Moves past a number (RFC 8259's grammar), refusing where it breaks; whether it is whole (has
// neither fraction nor exponent).
bool JsonReader::scanNumber() {
  const auto skipDigits = [&] {
    if (!atDigit()) failAt(p_);
    while (atDigit()) ++p_;
  };
  if (at('-')) ++p_;
  if (at('0')) {
    ++p_;
  } else {
    skipDigits();
  }
  bool whole = true;
  if (at('.')) {
    ++p_;
    whole = false;
    skipDigits();
  }
  if (at('e') || at('E')) {
    ++p_;
    whole = false;
    if (at('+') || at('-')) ++p_;
    skipDigits();
  }
  return whole;
}

// Every number becomes the double nearest to it. A whole number of up to 19 digits is taken
// exactly and then converted, as an integer would be (so -0 is 0).
double JsonReader::readNumber() {
  const char* const first = p_;
  const bool whole = scanNumber();
  const bool negative = *first == '-';
  if (whole && p_ - first - negative <= 19) {
    std::uint64_t n = 0;
    for (const char* d = first + negative; d != p_; ++d) n = n * 10 + static_cast<unsigned>(*d - '0');
    const auto x = static_cast<double>(n);
    return negative && n != 0 ? -x : x;
  }
  double x;
  if (std::from_chars(first, p_, x).ec == std::errc::result_out_of_range) {
    if (isTooLargeJsonNumber(first, p_)) throw BrindletError::message("Unsupported value");
    x = negative ? -0.0 : 0.0;
  }
  return x;
}

void JsonReader::open(bool isDict) {
  if (frames_.size() >= static_cast<std::size_t>(maxDepth)) {
    throw BrindletError::message("The JSON data is nested too deeply.");
  }
  frames_.push_back(OpenContainer{isDict, items_.size(), {}, nullptr});
  ++p_;
}

// A dictionary's key and the colon after it; its value is filled in when it has been read, so
// of a key named twice the later value stays. Files mostly hold their keys in order, which the
// hint at the end makes cheap.
void JsonReader::readKey() {
  if (!at('"')) failAtToken();
  Value::Dict& dict = frames_.back().dict;
  frames_.back().pending = &dict.emplace_hint(dict.end(), readString(), Value())->second;
  skipWhitespace();
  if (!at(':')) failAtToken();
  ++p_;
}

void JsonReader::closeList() {
  const auto first = items_.begin() + static_cast<std::ptrdiff_t>(frames_.back().first);
  Value::List list(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
  items_.erase(first, items_.end());
  frames_.pop_back();
  add(std::move(list));
}

void JsonReader::closeDict() {
  if (++closedDicts_ % 1024 == 0) cancellation_.checkCancelled();
  Value::Dict dict = std::move(frames_.back().dict);
  frames_.pop_back();
  add(std::move(dict));
}

// Takes what a Value is made from, so that list elements are built in place.
template <class Payload>
void JsonReader::add(Payload&& payload) {
  if (frames_.empty()) {
    root_ = Value(std::forward<Payload>(payload));
  } else if (frames_.back().isDict) {
    *frames_.back().pending = Value(std::forward<Payload>(payload));
  } else {
    items_.emplace_back(std::forward<Payload>(payload));
  }
}

}  // namespace

Value parse(std::string_view text, const CancellationToken& cancellation) {
  // A NUL is never valid JSON, wherever it stands: a file padded with NULs, or cut and joined
  // by a crash, must not read as if it were whole.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    throw syntaxError(nul + 1);
  }
  try {
    return JsonReader(text, cancellation).read();
  } catch (const BrindletError&) {
    if (text::isValidUtf8(text)) throw;
  }
  // Read leniently: the same text with every invalid sequence replaced by U+FFFD.
  const std::string sanitized = text::sanitizedUtf8(text);
  return JsonReader(sanitized, cancellation).read();
}

std::optional<Value::Dict> parseObject(std::string_view text) {
  try {
    const Value value = parse(text);
    if (const Value::Dict* dict = value.dictPayload()) return *dict;
  } catch (const BrindletError&) {
  }
  return std::nullopt;
}

}  // namespace brindlet::json
