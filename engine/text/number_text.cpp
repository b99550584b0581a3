// Numbers as text, independent of the person's locale: the shortest text that reads back as
// the same double, and a strict parse of the forms a person or a file may write.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "text/ascii.h"
#include "text/text.h"

namespace brindlet::text {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// Writes the shortest digits of x (finite, not negative) in plain decimal notation, given the
// digits and the decimal exponent of its scientific form d.ddd × 10^exponent.
std::string plainDecimal(std::string_view digits, int exponent) {
  std::string out;
  if (exponent < 0) {
    out = "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits);
    return out;
  }
  const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
  out.append(digits.substr(0, wholeDigits));
  if (digits.size() < wholeDigits) out.append(wholeDigits - digits.size(), '0');
  if (digits.size() > wholeDigits) {
    out.push_back('.');
    out.append(digits.substr(wholeDigits));
  }
  return out;
}

// For a text whose value lies outside a double's range: whether it is too large rather than
// too small. The mantissa's digits (base 10 or 16) and the exponent (of 10 or of 2) give the
// order of magnitude closely enough, since such values lie hundreds of orders from 1.
bool isTooLarge(std::string_view text, bool hex) {
  const char exponentMark = hex ? 'p' : 'e';
  const std::size_t mark = std::min(text.find(exponentMark), text.find(static_cast<char>(exponentMark - 0x20)));
  const std::string_view mantissa = text.substr(0, mark);
  long long exponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view digits = text.substr(mark + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
  if (firstNonZero == std::string_view::npos) return false;
  const long long position = firstNonZero < point ? static_cast<long long>(point - firstNonZero)
                                                  : -static_cast<long long>(firstNonZero - point - 1);
  return position * (hex ? 4 : 1) + exponent > 0;
}

// Parses unsigned decimal or hexadecimal digits (without the "0x") that must fill the text.
std::optional<double> parseUnsigned(std::string_view s, bool hex) {
  const bool startsWell =
      !s.empty() && (s.front() == '.' || (hex ? isAsciiHexDigit(s.front()) : isAsciiDigit(s.front())));
  if (!startsWell) return std::nullopt;  // from_chars would also take a sign or a word
  double value = 0;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), value, hex ? std::chars_format::hex : std::chars_format::general);
  if (end != s.data() + s.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range)
    return isTooLarge(s, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::string formatNumber(double x) {
  const double rounded = std::round(x);  // halves away from zero
  if (x == rounded && std::fabs(x) < 1e15) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
    return std::string(buffer, result.ptr);
  }
  return shortestDouble(x);
}

// The shortest digits come from std::to_chars; they are written in plain decimal notation when
// the decimal exponent lies from -4 up to 14, and otherwise as d.ddde±XX with at least two
// exponent digits ("1e+15", "1e-05", "5e-324").
std::string shortestDouble(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t mark = scientific.find('e');
  int exponent = 0;
  std::from_chars(scientific.data() + mark + (scientific[mark + 1] == '+' ? 2 : 1), result.ptr, exponent);
  if (exponent < -4 || exponent >= 15) return std::string(scientific);
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (char c : scientific.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
    if (c != '.') digits.push_back(c);
  return (negative ? "-" : "") + plainDecimal(digits, exponent);
}

std::optional<double> parseNumber(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::optional<double> magnitude;
  if (equalsIgnoringAsciiCase(s, "inf") || equalsIgnoringAsciiCase(s, "infinity")) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (equalsIgnoringAsciiCase(s, "nan")) {
    magnitude = std::numeric_limits<double>::quiet_NaN();
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    magnitude = parseUnsigned(s.substr(2), true);
  } else {
    magnitude = parseUnsigned(s, false);
  }
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

std::optional<long long> parseInteger(std::string_view s) {
  const bool hasSign = !s.empty() && (s.front() == '+' || s.front() == '-');
  const std::string_view digits = hasSign ? s.substr(1) : s;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isAsciiDigit)) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes "-" but not "+"
  long long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace brindlet::text
