/*
 * Turns timestamps into text and text back into timestamps. Writing looks the format up in a
 * table: a fixed pattern is used as it stands, a template is first arranged for the locale, and a
 * custom pattern bypasses the table. Reading narrows down step by step: DateFormatting::date deals
 * with empty text and large numbers itself and hands the rest to DateParsing::parse, which tries
 * the relative words, then the fixed patterns, then ISO 8601. The last two share Reader, a cursor
 * over the text, and their fields become an instant only after the whole text has matched and the
 * date exists.
 */
#include "builtins/helpers/dates.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "logic/clock.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/locale.h"
#include "text/text.h"

namespace brindlet {

namespace {

using namespace std::chrono_literals;

// ---- Writing ----

constexpr std::string_view fixedLocale = "en_US_POSIX";

// When isTemplate is false the pattern is written with fixedLocale, so the locale passed in has no
// effect. When it is true the pattern only says which fields appear and in what width; their order
// and punctuation come from localizedPattern.
struct NamedFormat {
  std::string_view id;
  std::string_view pattern;  // a fixed pattern, or the fields of a template
  bool isTemplate;
};

// The ids have to match those in DateFormatting::formats: choices() walks that list and calls
// string() for each, which throws for an id that has no row here.
constexpr std::array<NamedFormat, 9> namedFormats = {{
    {"date", "yyyy-MM-dd", false},
    {"dateTime", "yyyy-MM-dd HH:mm", false},
    {"dayMonthYear", "dd/MM/yyyy", false},
    {"monthDayYear", "MM/dd/yyyy", false},
    {"short", "EEEdMMM", true},
    {"long", "EEEEdMMMMyyyy", true},
    {"monthYear", "MMMMyyyy", true},
    {"time", "HH:mm", false},
    {"time12", "hmma", true},
}};

// The locale's own pattern holding the template's fields ("EEEdMMM" is "EEE, MMM d" in
// American English and "EEE, d. MMM" in German).
std::string localizedPattern(std::string_view fields, const icu::Locale& locale) {
  // ICU reports errors through this variable and expects it to hold a success value on entry.
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  // Without locale data the bare fields serve as the pattern, so a date is still written, only run
  // together, such as "Sat28Nov" for "EEEdMMM" in English.
  if (U_FAILURE(status)) return std::string(fields);
  const icu::UnicodeString pattern =
      generator->getBestPattern(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                    fields.data(), static_cast<int32_t>(fields.size()))),
                                status);
  if (U_FAILURE(status)) return std::string(fields);
  std::string out;
  pattern.toUTF8String(out);
  return out;
}

// ---- Reading ----

// Reads a text from left to right.
class Reader {
 public:
  // Keeps a view, so the text has to outlive the reader. A read that fails leaves rest_ where it
  // was, which lets readIso8601 try "Z", "+" and "-" in turn at the same spot.
  explicit Reader(std::string_view text) : rest_(text) {}

  bool atEnd() const { return rest_.empty(); }

  bool literal(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  // A run of fewest to most ASCII digits (and no digit right after it).
  std::optional<int> number(std::size_t fewest, std::size_t most) {
    const std::string_view digits = leadingDigits();
    if (digits.size() < fewest || digits.size() > most) return std::nullopt;
    int value = 0;
    // Callers ask for between one and four digits, so the run is neither empty nor too large for
    // an int and the result of from_chars needs no check.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    rest_.remove_prefix(digits.size());
    return value;
  }

  // A fraction's digits after the point, as nanoseconds (digits beyond the ninth dropped).
  std::optional<std::chrono::nanoseconds> fraction() {
    const std::string_view digits = leadingDigits();
    if (digits.empty()) return std::nullopt;
    std::int64_t nanoseconds = 0;
    // Places that aren't written count as zeros, so "5" gives 500000000 and "25" gives 250000000.
    // Stopping at nine places also keeps a long run from overflowing; the whole run is consumed
    // all the same.
    for (std::size_t i = 0; i < 9; ++i)
      nanoseconds = nanoseconds * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    rest_.remove_prefix(digits.size());
    return std::chrono::nanoseconds(nanoseconds);
  }

 private:
  std::string_view leadingDigits() const {
    std::size_t count = 0;
    while (count < rest_.size() && rest_[count] >= '0' && rest_[count] <= '9') ++count;
    return rest_.substr(0, count);
  }

  std::string_view rest_;
};

bool isRealDateAndTime(const LocalTime& f) {
  using namespace std::chrono;
  // ok() knows month lengths and leap years, so 2026-02-30 is refused instead of rolling over into
  // March.
  const year_month_day day{year(f.year), month(static_cast<unsigned>(f.month)),
                           std::chrono::day(static_cast<unsigned>(f.day))};
  return day.ok() && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 &&
         f.second >= 0 && f.second <= 59;
}

// The fixed forms people type, tried in this order; each must match the whole text.
// "yyyy" is four digits, the other fields one or two; text between quotes is literal.
constexpr std::array<std::string_view, 7> readingPatterns = {
    "yyyy-MM-dd HH:mm", "yyyy-MM-dd'T'HH:mm",  "yyyy-MM-dd HH:mm:ss",      "yyyy-MM-dd'T'HH:mm:ss",
    "yyyy-MM-dd",       "yyyy-MM-dd HH.mm.ss", "yyyy-MM-dd 'at' HH.mm.ss",
};

// Walks the pattern and the text together. For "yyyy-MM-dd" and "2026-3-5" it reads 2026, matches
// "-", reads 3, matches "-" and reads 5; a repeated letter is one field, so the rest of its run is
// skipped.
std::optional<LocalTime> readPattern(std::string_view text, std::string_view pattern) {
  Reader reader(text);
  LocalTime fields;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const char symbol = pattern[at];
    if (symbol == '\'') {
      // A quote in a pattern needs its closing partner: without one, find gives npos and `at`
      // would wrap round to 0 and start the pattern again.
      const std::size_t close = pattern.find('\'', at + 1);
      if (!reader.literal(pattern.substr(at + 1, close - at - 1))) return std::nullopt;
      at = close + 1;
      continue;
    }
    int* field = symbol == 'y'   ? &fields.year
                 : symbol == 'M' ? &fields.month
                 : symbol == 'd' ? &fields.day
                 : symbol == 'H' ? &fields.hour
                 : symbol == 'm' ? &fields.minute
                 : symbol == 's' ? &fields.second
                                 : nullptr;
    if (field == nullptr) {
      if (!reader.literal(pattern.substr(at, 1))) return std::nullopt;
      ++at;
      continue;
    }
    const auto value = symbol == 'y' ? reader.number(4, 4) : reader.number(1, 2);
    if (!value) return std::nullopt;
    *field = *value;
    while (at < pattern.size() && pattern[at] == symbol) ++at;
  }
  // Leftover text refuses the match: "2026-11-28 14:05:30" fits "yyyy-MM-dd HH:mm" up to ":30" and
  // so is left for a later pattern.
  if (!reader.atEnd() || !isRealDateAndTime(fields)) return std::nullopt;
  return fields;
}

// "2026-11-28T14:05:00Z" or with an offset ("+01:00") and optionally a fraction of a second.
std::optional<Timestamp> readIso8601(std::string_view text) {
  Reader reader(text);
  LocalTime fields;
  // Consumes `before` and then exactly two digits. Each call moves the reader on, so the calls
  // below must stay in the order of the stamp, and || stops at the first part that doesn't fit.
  const auto twoDigits = [&](int& field, std::string_view before) {
    if (!reader.literal(before)) return false;
    const auto value = reader.number(2, 2);
    if (value) field = *value;
    return value.has_value();
  };
  const auto year = reader.number(4, 4);
  if (!year || !twoDigits(fields.month, "-") || !twoDigits(fields.day, "-") ||
      !twoDigits(fields.hour, "T") || !twoDigits(fields.minute, ":") ||
      !twoDigits(fields.second, ":")) {
    return std::nullopt;
  }
  fields.year = *year;
  std::chrono::nanoseconds fraction{0};
  if (reader.literal(".")) {
    const auto digits = reader.fraction();
    if (!digits) return std::nullopt;
    fraction = *digits;
  }
  std::chrono::seconds offset{0};
  if (!reader.literal("Z")) {
    const int sign = reader.literal("+") ? 1 : reader.literal("-") ? -1 : 0;
    int hours = 0;
    int minutes = 0;
    if (sign == 0 || !twoDigits(hours, "") || !twoDigits(minutes, ":") || hours > 23 ||
        minutes > 59) {
      return std::nullopt;
    }
    // "+01:00" gives 3600 and "-05:30" gives -19800. The offset is subtracted below, because 14:05
    // at +01:00 is 13:05 in UTC.
    offset = std::chrono::seconds(sign * (hours * 3600 + minutes * 60));
  }
  if (!reader.atEnd() || !isRealDateAndTime(fields)) return std::nullopt;
  // The offset and the fraction may carry a date held at the clock's end past it.
  return heldWithinClock(TimeZone::utc().instant(fields) - offset +
                         std::chrono::duration_cast<Timestamp::duration>(fraction));
}

struct RelativeWord {
  std::string_view word;
  int daysAhead;
};

constexpr std::array<RelativeWord, 2> relativeWords = {{{"today", 0}, {"tomorrow", 1}}};

// "today", "tomorrow 9:30", "tomorrow at 9:30": the wall-clock time on that day, so a day
// on which the clocks change still gives the time that was asked for.
std::optional<Timestamp> readRelative(std::string_view lowered, const RelativeWord& relative,
                                      Timestamp now, const TimeZone& zone) {
  LocalTime day = zone.local(now);
  // On the last day of a month this goes past the month's length, such as 32 January, and
  // zone.instant receives it that way.
  day.day += relative.daysAhead;
  day.hour = day.minute = day.second = 0;
  const std::string_view after = text::trimmedSpacesAndTabs(lowered.substr(relative.word.size()));
  if (after.empty()) return zone.instant(day);
  // Every "at " goes, read from left to right in one pass.
  std::string rest;
  // Text that closes up around a removed "at " isn't looked at again: "aat t 9" becomes "at 9",
  // not "9".
  for (std::size_t i = 0; i < after.size();) {
    if (after.substr(i, 3) == "at ") {
      i += 3;
    } else {
      rest += after[i++];
    }
  }
  const auto minutes = Clock::minutes(rest);
  if (!minutes) return std::nullopt;
  // Splits minutes since midnight: 570 becomes 9 and 30.
  day.hour = *minutes / 60;
  day.minute = *minutes % 60;
  return zone.instant(day);
}

void appendZeroPadded(std::string& out, int value, std::size_t width) {
  // Sixteen characters hold any 32-bit int with its sign, so to_chars can't run out of room. It
  // writes no terminating null, hence the use of its end pointer. A value wider than `width` is
  // written whole.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const std::size_t length = static_cast<std::size_t>(end - digits);
  if (length < width) out.append(width - length, '0');
  out.append(digits, end);
}

}  // namespace

std::string DateFormatting::string(Timestamp date, std::string_view format,
                                   std::string_view pattern, const TimeZone& zone,
                                   std::string_view locale) {
  // The only branch that reads `pattern`; the named formats ignore it.
  if (format == "custom") {
    const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(pattern);
    if (trimmed.empty()) {
      throw BrindletError::message("Give the pattern to write the date in, such as dd/MM/yy");
    }
    return zone.format(date, trimmed, locale);
  }
  for (const NamedFormat& named : namedFormats) {
    if (named.id != format) continue;
    if (!named.isTemplate) return zone.format(date, named.pattern, fixedLocale);
    // The pattern is arranged and the date written with the same resolved locale, so the field
    // order and the words belong to one language.
    const icu::Locale chosen = text::dateLocale(locale);
    return zone.format(date, localizedPattern(named.pattern, chosen), chosen.getName());
  }
  throw BrindletError::message(quoted(format) + " isn't one of the formats");
}

std::vector<Choice> DateFormatting::choices(std::string_view locale) {
  // 28 November 2026, 14:05, shown at 14:05 whatever the person's zone.
  constexpr Timestamp sample{std::chrono::sys_days{std::chrono::year(2026) / 11 / 28} + 14h + 5min};
  std::vector<Choice> result;
  for (std::string_view format : formats) {
    result.push_back(
        Choice{std::string(format), string(sample, format, "", TimeZone::utc(), locale)});
  }
  result.push_back(Choice{"custom", "A pattern of your own"});
  return result;
}

std::optional<Timestamp> DateFormatting::date(std::string_view text, Timestamp now,
                                              const TimeZone& zone) {
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(text);
  if (trimmed.empty()) return now;
  // An eight-digit number such as 20261128 is below the limit and goes on to parse, where no form
  // fits it. Larger values count from 1970, so the distance to 2001 comes off before the
  // conversion.
  if (const auto number = text::parseNumber(trimmed); number && *number > 100000000) {
    return fromSecondsSince2001(*number - static_cast<double>(unixTimeOf2001));
  }
  return DateParsing::parse(trimmed, now, zone);
}

std::optional<Timestamp> DateParsing::parse(std::string_view text, Timestamp now,
                                            const TimeZone& zone) {
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(text);
  // Unlike DateFormatting::date, which takes empty text as now, this gives nothing.
  if (trimmed.empty()) return std::nullopt;
  const std::string lowered = text::lowercased(trimmed);
  for (const RelativeWord& relative : relativeWords) {
    // A text that begins with one of these words is settled here: if what follows isn't a time of
    // day, the patterns below aren't tried.
    if (lowered.starts_with(relative.word)) return readRelative(lowered, relative, now, zone);
  }
  for (std::string_view pattern : readingPatterns) {
    // These read the original letters, so "T" and "at" must be written in that case.
    // "2026-11-28T14:05:00" is taken here as wall-clock time in `zone`; with a "Z" at its end no
    // pattern reaches the end of the text, and readIso8601 uses the stamp's own offset instead.
    if (const auto fields = readPattern(trimmed, pattern)) return zone.instant(*fields);
  }
  return readIso8601(trimmed);
}

Value::Dict DateParsing::fields(Timestamp date, const TimeZone& zone) {
  const LocalTime local = zone.local(date);
  std::string day;
  appendZeroPadded(day, local.year, 4);
  day += '-';
  appendZeroPadded(day, local.month, 2);
  day += '-';
  appendZeroPadded(day, local.day, 2);
  std::string time;
  appendZeroPadded(time, local.hour, 2);
  time += ':';
  appendZeroPadded(time, local.minute, 2);
  // "start" has the shape of the first reading pattern, so parse can read it back; seconds are
  // dropped.
  return Value::Dict{
      {"start", Value(day + " " + time)}, {"date", Value(day)}, {"time", Value(time)}};
}

}  // namespace brindlet
