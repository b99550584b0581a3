/*
 * Turns a provider's HTTP response into a JSON value that can be walked without testing each step.
 * Reading throws for a status outside 200 to 299 and for a body that is not a JSON object. After
 * that, a missing member or index gives an empty answer, so a chain of lookups runs to its end and
 * only the final conversion reports nothing, false or empty text. Numeric and written dates both
 * pass through unixTime, which keeps them within the clock's range.
 */
#include "payments/answer.h"

#include <date/date.h>

#include <cmath>

#include "model/json.h"
#include "payments/money.h"
#include "text/text.h"

namespace brindlet {

namespace {

// The clock counts nanoseconds in 64 bits: about ±9.2e9 s around 1970.
constexpr double furthestSeconds = 9.2e9;
// Numbers above this count as milliseconds. As seconds they would lie beyond furthestSeconds
// anyway; as milliseconds, 1e11 falls in March 1973.
constexpr double millisecondsFrom = 1e11;

Value decoded(const std::string& body) {
  try {
    return json::parse(body);
  } catch (const std::exception&) {
    // A body that isn't JSON becomes null instead of an error, so that read can judge the status
    // first: an HTML page with status 502 is reported as that status.
    return Value();
  }
}

// Reads `width` digits at `at`, moving past them.
std::optional<int> readDigits(std::string_view text, std::size_t& at, std::size_t width) {
  // The position moves only when all the digits were read; on failure it stays where it was.
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += width;
  return value;
}

bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<Timestamp> unixTime(double seconds) {
  // Tested before the conversion, because a NaN or too large a number would not fit the 64-bit
  // count. The limit also leaves room for the fraction that date adds afterwards.
  if (!std::isfinite(seconds) || std::fabs(seconds) > furthestSeconds) return std::nullopt;
  return Timestamp(std::chrono::round<Timestamp::duration>(std::chrono::duration<double>(seconds)));
}

Answer Answer::read(const PaymentResponse& response, std::string_view needs, const Denied& denied) {
  const Answer answer(decoded(response.body));
  if (response.status < 200 || response.status > 299) {
    // The adapter's own reading of the refusal comes first and sees the decoded body. When it
    // returns nothing, the general errors below apply.
    if (denied) {
      if (auto refusal = denied(response.status, answer)) throw *refusal;
    }
    switch (response.status) {
      case 401:
        throw PaymentError::badKey();
      case 403:
        throw PaymentError::notAllowed(std::string(needs));
      case 429:
        throw PaymentError::rateLimited();
      default:
        throw PaymentError::unexpected("status " + std::to_string(response.status));
    }
  }
  // A list at the top level is refused too. The test follows the status, so error responses need
  // not be objects.
  if (!answer.value_.isDict()) throw PaymentError::unexpected("not the JSON expected");
  return answer;
}

Answer Answer::operator[](std::string_view key) const {
  const Value* member = value_.isDict() ? value_.find(key) : nullptr;
  return member ? Answer(*member) : Answer();
}

Answer Answer::operator[](int index) const {
  const Value::List* list = value_.listPayload();
  // The negative test must precede the cast, which would turn -1 into a huge index.
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return Answer();
  return Answer((*list)[static_cast<std::size_t>(index)]);
}

std::vector<Answer> Answer::items() const {
  std::vector<Answer> items;
  if (const Value::List* list = value_.listPayload()) {
    for (const Value& element : *list) items.emplace_back(element);
  }
  return items;
}

// Lists and dictionaries give empty text here, not the JSON that stringValue would write.
std::string Answer::text() const {
  if (value_.isString() || value_.isNumber() || value_.isBool()) return value_.stringValue();
  return {};
}

// Follows the words of asBool, so the text "yes" is true, but where that throws, as for "paid" or
// a list, this gives false.
bool Answer::flag() const {
  try {
    return value_.asBool();
  } catch (const std::exception&) {
    return false;
  }
}

// Accepts a number written as text, such as " 12.5 ". A boolean gives nothing, unlike in asNumber.
std::optional<double> Answer::number() const {
  std::optional<double> number;
  if (const double* n = value_.numberPayload()) number = *n;
  if (const std::string* s = value_.stringPayload()) {
    number = text::parseNumber(text::trimmedWhitespaceAndNewlines(*s));
  }
  if (number && !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<double> Answer::money(std::string_view currency) const {
  const auto minor = number();
  // A missing amount stays nothing rather than becoming zero.
  if (!minor) return std::nullopt;
  return Money::major(*minor, currency);
}

std::optional<Timestamp> Answer::anyDate() const {
  if (const double* n = value_.numberPayload()) {
    // 1714564800000 is above the limit, so it is divided to 1714564800, which is
    // 2024-05-01T12:00:00Z. Negative numbers always count as seconds.
    return unixTime(*n > millisecondsFrom ? *n / 1000 : *n);
  }
  if (value_.isString() || value_.isBool()) return date(value_.stringValue());
  return std::nullopt;
}

// Reads strictly from left to right, as in "2024-05-01T12:00:00.25+02:00". Each part has a fixed
// width, only the fraction and the zone may be missing, and anything left over gives nothing.
std::optional<Timestamp> Answer::date(std::string_view text) {
  std::size_t at = 0;
  const auto year = readDigits(text, at, 4);
  if (!year || !expect(text, at, '-')) return std::nullopt;
  const auto month = readDigits(text, at, 2);
  if (!month || !expect(text, at, '-')) return std::nullopt;
  const auto day = readDigits(text, at, 2);
  if (!day || !expect(text, at, 'T')) return std::nullopt;
  const auto hour = readDigits(text, at, 2);
  if (!hour || !expect(text, at, ':')) return std::nullopt;
  const auto minute = readDigits(text, at, 2);
  if (!minute || !expect(text, at, ':')) return std::nullopt;
  const auto second = readDigits(text, at, 2);
  if (!second) return std::nullopt;

  // A fraction of any length; digits beyond nanoseconds are dropped.
  std::chrono::nanoseconds fraction{0};
  if (expect(text, at, '.')) {
    const std::size_t first = at;
    // The first digit is worth 100,000,000 ns, so ".25" adds 200,000,000 and 50,000,000. After
    // nine digits the scale is 0 and further digits add nothing.
    long long scale = 100'000'000;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      fraction += std::chrono::nanoseconds((text[at] - '0') * scale);
      scale /= 10;
      ++at;
    }
    // A point without a digit after it is refused.
    if (at == first) return std::nullopt;
  }

  std::chrono::minutes offset{0};
  // A text that ends without a zone is taken as UTC.
  if (at < text.size()) {
    const char sign = text[at++];
    if (sign == 'Z') {
      if (at != text.size()) return std::nullopt;
    } else if (sign == '+' || sign == '-') {
      const auto hours = readDigits(text, at, 2);
      if (!hours || !expect(text, at, ':')) return std::nullopt;
      const auto minutes = readDigits(text, at, 2);
      if (!minutes || at != text.size() || *hours > 23 || *minutes > 59) return std::nullopt;
      // The sign covers hours and minutes together: "-05:30" is -330 minutes.
      offset = std::chrono::minutes((sign == '-' ? -1 : 1) * (*hours * 60 + *minutes));
    } else {
      return std::nullopt;
    }
  }

  const date::year_month_day ymd{date::year(*year), date::month(static_cast<unsigned>(*month)),
                                 date::day(static_cast<unsigned>(*day))};
  // ok() refuses days the calendar lacks, such as 30 February. A leap second written as 60 is
  // refused as well.
  if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  // Subtracting the offset gives UTC: 12:00:00+02:00 becomes 10:00:00. Whole seconds are exact in
  // a double, while nanoseconds at today's dates are not, so the fraction is added only after the
  // conversion.
  const double seconds =
      static_cast<double>(date::sys_days(ymd).time_since_epoch().count()) * 86400 +
      *hour * 3600 + *minute * 60 + *second - std::chrono::seconds(offset).count();
  const auto whole = unixTime(seconds);
  // Four digits can name years the clock can't hold, such as 2500; these give nothing.
  if (!whole) return std::nullopt;
  return *whole + fraction;
}

}  // namespace brindlet
