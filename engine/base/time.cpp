#include "base/time.h"

#include <date/date.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/atomic_file.h"
#include "base/zone_rules.h"
#include "text/locale.h"

namespace brindlet {
namespace {

using std::chrono::seconds;
using SysSeconds = date::sys_seconds;

constexpr seconds from1970To2001{unixTimeOf2001};
// The clock counts nanoseconds in 64 bits (about ±9.22e9 s around 1970); instants are kept a
// little inside that so that a zone's offset can never push them over.
constexpr std::int64_t maxSecondsFrom1970 = 9'200'000'000;

// Instants beyond the clock's range (such as a far-future "never") are held at its ends.
Timestamp clampedTimestamp(std::int64_t secondsFrom1970) {
  seconds clamped{std::clamp(secondsFrom1970, -maxSecondsFrom1970, maxSecondsFrom1970)};
  return Timestamp(std::chrono::duration_cast<Timestamp::duration>(clamped));
}

// Digits of a non-negative number, padded with zeros to the width.
void appendPadded(std::string& out, std::int64_t value, int width) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value > 0);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// "2026-11-28T14:05:33"
void appendDateAndTime(std::string& out, const LocalTime& f) {
  appendPadded(out, f.year, 4);
  out += '-';
  appendPadded(out, f.month, 2);
  out += '-';
  appendPadded(out, f.day, 2);
  out += 'T';
  appendPadded(out, f.hour, 2);
  out += ':';
  appendPadded(out, f.minute, 2);
  out += ':';
  appendPadded(out, f.second, 2);
}

// "+01:00", "-05:00", with ":ss" only for the odd historical offset that has seconds.
std::string offsetText(seconds offset) {
  std::string out(1, offset < seconds{0} ? '-' : '+');
  std::int64_t total = std::abs(offset.count());
  appendPadded(out, total / 3600, 2);
  out += ':';
  appendPadded(out, total / 60 % 60, 2);
  if (total % 60 != 0) {
    out += ':';
    appendPadded(out, total % 60, 2);
  }
  return out;
}

// The digits text[from, from + count) as a number, or -1 when one of them is not a digit.
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

icu::DateFormat::EStyle icuStyle(DateStyle style) {
  switch (style) {
    case DateStyle::none:
      return icu::DateFormat::kNone;
    case DateStyle::shortStyle:
      return icu::DateFormat::kShort;
    case DateStyle::mediumStyle:
      return icu::DateFormat::kMedium;
    case DateStyle::longStyle:
      return icu::DateFormat::kLong;
    case DateStyle::fullStyle:
      return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

// Draws t with the formatter in a zone fixed at the given offset, so that ICU's own (possibly
// outdated) rules never decide the clock time.
std::string draw(icu::DateFormat& formatter, Timestamp t, seconds offset) {
  std::string id = "GMT";
  if (offset != seconds{0}) id += offsetText(offset).substr(0, 6);
  formatter.adoptTimeZone(new icu::SimpleTimeZone(static_cast<int32_t>(offset.count() * 1000),
                                                  icu::UnicodeString::fromUTF8(id)));
  auto millis = std::chrono::floor<std::chrono::milliseconds>(t.time_since_epoch());
  icu::UnicodeString drawn;
  formatter.format(static_cast<UDate>(millis.count()), drawn);
  std::string out;
  drawn.toUTF8String(out);
  return out;
}

// The zone id in a path into the zone folder ("/usr/share/zoneinfo/Europe/Berlin"); any other
// text is taken as an id itself.
std::string_view zoneIdOf(std::string_view path) {
  constexpr std::string_view zoneFolder = "/zoneinfo/";
  if (!path.starts_with('/') && !path.starts_with("../")) return path;
  const std::size_t at = path.find(zoneFolder);
  return at == std::string_view::npos ? std::string_view{} : path.substr(at + zoneFolder.size());
}

// The system's zone: the one /etc/localtime links to, else the one /etc/timezone names.
std::optional<std::string> systemZoneId() {
  std::error_code error;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
  if (!error) return std::string(zoneIdOf(target));
  std::optional<std::string> named = AtomicFile::read("/etc/timezone");
  if (!named) return std::nullopt;
  return named->substr(0, named->find('\n'));
}

}  // namespace

// ---- Instants in files ----

std::string iso8601String(Timestamp t) { return TimeZone::utc().iso8601String(t); }

std::optional<Timestamp> parseIso8601(std::string_view text) {
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                           date::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  seconds fromUnixEpoch =
      date::sys_days{ymd}.time_since_epoch() + seconds{hour * 3600 + minute * 60 + second};
  return clampedTimestamp(fromUnixEpoch.count());
}

Timestamp heldWithinClock(Timestamp t) {
  const Timestamp first = clampedTimestamp(-maxSecondsFrom1970);
  const Timestamp last = clampedTimestamp(maxSecondsFrom1970);
  return std::clamp(t, first, last);
}

double secondsSince2001(Timestamp t) {
  return secondsBetween(Timestamp(from1970To2001), t);
}

double secondsBetween(Timestamp from, Timestamp to) {
  // Whole seconds and the rest apart: the clock's ends lie further apart than its own count of
  // nanoseconds can hold. Given one sign, the two are made doubles apart and added once: the
  // count as one double would lose its last digits, and a date written and read back would
  // differ.
  const auto wholeSeconds = [](Timestamp t) { return std::chrono::floor<seconds>(t.time_since_epoch()); };
  seconds whole = wholeSeconds(to) - wholeSeconds(from);
  Timestamp::duration rest =
      (to.time_since_epoch() - wholeSeconds(to)) - (from.time_since_epoch() - wholeSeconds(from));
  if (whole < seconds{0} && rest > Timestamp::duration{0}) {
    whole += seconds{1};
    rest -= seconds{1};
  } else if (whole > seconds{0} && rest < Timestamp::duration{0}) {
    whole -= seconds{1};
    rest += seconds{1};
  }
  return static_cast<double>(whole.count()) + std::chrono::duration<double>(rest).count();
}

std::optional<Timestamp> fromSecondsSince2001(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Whole seconds and the fraction are taken apart, so that the fraction keeps its precision
  // and no step leaves the clock's range.
  double from2001 = static_cast<double>(unixTimeOf2001);
  double limit = static_cast<double>(maxSecondsFrom1970);
  double clamped = std::clamp(value, -limit - from2001, limit - from2001);
  double whole = std::floor(clamped);
  Timestamp wholeSeconds =
      clampedTimestamp(static_cast<std::int64_t>(whole) + unixTimeOf2001);
  return wholeSeconds +
         std::chrono::round<Timestamp::duration>(std::chrono::duration<double>(clamped - whole));
}

// ---- The person's clock ----

TimeZone::TimeZone(std::shared_ptr<const ZoneRules> zone, std::string name, std::string unknownZoneId)
    : zone_(std::move(zone)), name_(std::move(name)), unknownZoneId_(std::move(unknownZoneId)) {}

TimeZone TimeZone::utc() { return TimeZone(nullptr, "UTC"); }

std::optional<TimeZone> TimeZone::named(std::string_view id) {
  std::shared_ptr<const ZoneRules> zone = ZoneRules::named(id);
  if (!zone) return std::nullopt;
  return TimeZone(std::move(zone), std::string(id));
}

TimeZone TimeZone::current() {
  constexpr std::string_view systemZoneFile = "/etc/localtime";
  const char* variable = std::getenv("TZ");
  std::string_view id = variable != nullptr ? variable : systemZoneFile;
  if (id.starts_with(':')) id.remove_prefix(1);
  if (id.empty()) return utc();
  if (id == systemZoneFile) {
    const std::optional<std::string> systemId = systemZoneId();
    if (auto zone = systemId ? named(*systemId) : std::nullopt) return *zone;
    return TimeZone(nullptr, "UTC", std::string(systemZoneFile));
  }
  if (auto zone = named(zoneIdOf(id))) return *zone;
  return TimeZone(nullptr, "UTC", std::string(id));
}

seconds TimeZone::offset(Timestamp t) const {
  if (zone_ == nullptr) return seconds{0};
  return zone_->offsetAt(std::chrono::floor<seconds>(t).time_since_epoch().count());
}

LocalTime TimeZone::local(Timestamp t) const {
  SysSeconds instant = std::chrono::floor<seconds>(t);
  date::local_seconds wallClock{instant.time_since_epoch() + offset(t)};
  date::local_days day = std::chrono::floor<date::days>(wallClock);
  date::year_month_day ymd{day};
  date::hh_mm_ss<seconds> time{wallClock - day};
  return LocalTime{static_cast<int>(ymd.year()),
                   static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day())),
                   static_cast<int>(time.hours().count()),
                   static_cast<int>(time.minutes().count()),
                   static_cast<int>(time.seconds().count()),
                   static_cast<int>(date::weekday{day}.c_encoding()) + 1};
}

Timestamp TimeZone::instant(const LocalTime& f) const {
  // Months carry into years first, so that the calendar only ever sees a real month.
  std::int64_t months = std::int64_t{f.year} * 12 + (f.month - 1);
  std::int64_t year = floorDiv(months, 12);
  if (year < -30000 || year > 30000)
    return clampedTimestamp(year < 0 ? -maxSecondsFrom1970 : maxSecondsFrom1970);
  date::local_days firstOfMonth{date::year{static_cast<int>(year)} /
                                date::month{static_cast<unsigned>(months - year * 12 + 1)} / 1};
  std::int64_t wallClock =
      std::chrono::duration_cast<seconds>(firstOfMonth.time_since_epoch()).count() +
      (std::int64_t{f.day} - 1) * 86400 + std::int64_t{f.hour} * 3600 +
      std::int64_t{f.minute} * 60 + f.second;
  if (wallClock < -maxSecondsFrom1970 || wallClock > maxSecondsFrom1970)
    return clampedTimestamp(wallClock);
  // In a gap the offset before it applies, which moves the time on by the gap's length; in an
  // overlap the earlier of the two readings comes first.
  seconds offset{0};
  if (zone_ != nullptr) {
    // The offsets a day either side of the wall-clock time, taken as if it were UTC, are the
    // two that can apply to it; one fits when the instant it gives has that offset.
    const auto fits = [&](seconds candidate) { return zone_->offsetAt(wallClock - candidate.count()) == candidate; };
    const seconds before = zone_->offsetAt(wallClock - 86400);
    const seconds after = zone_->offsetAt(wallClock + 86400);
    offset = fits(after) && !fits(before) ? after : before;
  }
  return clampedTimestamp((seconds{wallClock} - offset).count());
}

Timestamp TimeZone::startOfDay(Timestamp t) const {
  LocalTime midnight = local(t);
  midnight.hour = midnight.minute = midnight.second = 0;
  return instant(midnight);
}

std::string TimeZone::iso8601String(Timestamp t) const {
  std::string out;
  appendDateAndTime(out, local(t));
  seconds zoneOffset = offset(t);
  out += zoneOffset == seconds{0} ? "Z" : offsetText(zoneOffset);
  return out;
}

std::string TimeZone::format(Timestamp t, std::string_view pattern, std::string_view locale) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                      pattern.data(), static_cast<int32_t>(pattern.size()))),
                                  text::dateLocale(locale), status);
  if (U_FAILURE(status)) return {};
  return draw(formatter, t, offset(t));
}

std::string TimeZone::format(Timestamp t, DateStyle date, DateStyle time,
                             std::string_view locale) const {
  if (date == DateStyle::none && time == DateStyle::none) return {};
  std::unique_ptr<icu::DateFormat> formatter(
      icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), text::dateLocale(locale)));
  if (formatter == nullptr) return {};
  return draw(*formatter, t, offset(t));
}

}  // namespace brindlet
