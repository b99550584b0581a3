/*
 * Holds the tables that describe the built-in values and builds the dictionaries that fill them.
 * Each table is a static created on first use, and specs() hands out pointers to those same
 * tables, so callers must not free them. nowValues() writes out by hand the keys that now() lists,
 * so a key added to one has to be added to the other, whereas macStandIns() takes its keys from
 * mac() and follows it by itself.
 */
#include "catalogue/builtin_values.h"

#include "model/computer_names.h"
#include "text/text.h"
#include "model/reference_roots.h"

namespace brindlet::BuiltinValues {

namespace {

OutputSpec builtinOutput(std::string key, std::string label,
                         std::optional<std::string> sample = std::nullopt) {
  return OutputSpec{.key = std::move(key), .label = std::move(label), .sample = std::move(sample)};
}

// A whole number in decimal digits, padded with zeros to the width.
std::string padded(int number, std::size_t width) {
  std::string digits = text::formatNumber(number);
  // The width is a minimum: 5 at width 2 gives "05", while 12345 at width 4 stays whole. The size
  // test has to come first, since the unsigned subtraction would otherwise wrap round.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

const std::vector<OutputSpec>& now() {
  static const std::vector<OutputSpec> outputs = {
      builtinOutput("date", "Date (2026-11-28)"),
      builtinOutput("time", "Time (14:05)"),
      builtinOutput("year", "Year (2026)"),
      builtinOutput("month", "Month (11)"),
      builtinOutput("day", "Day (28)"),
      builtinOutput("monthName", "Month name (November)"),
      builtinOutput("weekday", "Weekday (Saturday)"),
      builtinOutput("hour", "Hour (14)"),
      builtinOutput("minute", "Minute (05)"),
      builtinOutput("stamp", "Date and time for a file name (2026-11-28 14.05.33)"),
      builtinOutput("iso", "Date and time, ISO 8601 (2026-11-28T14:05:33Z)"),
  };
  return outputs;
}

const std::vector<OutputSpec>& macro() {
  static const std::vector<OutputSpec> outputs = {builtinOutput("name", "Name of this macro")};
  return outputs;
}

const std::vector<OutputSpec>& mac() {
  static const std::vector<OutputSpec> outputs = {
      builtinOutput("name", "Computer name", "studio-desktop"),
      builtinOutput("user", "Your name", "Alex Morgan"),
  };
  return outputs;
}

const std::vector<OutputSpec>* specs(std::string_view root) {
  if (root == ReferenceRoots::now) return &now();
  if (root == ReferenceRoots::macro) return &macro();
  if (root == ReferenceRoots::computer) return &mac();
  return nullptr;
}

Value::Dict nowValues(Timestamp instant, const TimeZone& zone, std::string_view locale) {
  // One conversion feeds every padded part, so date, time and stamp agree even for an instant next
  // to midnight.
  const LocalTime t = zone.local(instant);
  const std::string date = padded(t.year, 4) + "-" + padded(t.month, 2) + "-" + padded(t.day, 2);
  // LLLL and EEEE are the ICU patterns for the full month name standing alone and the full weekday
  // name.
  return Value::Dict{
      {"date", date},
      {"time", padded(t.hour, 2) + ":" + padded(t.minute, 2)},
      {"year", padded(t.year, 4)},
      {"month", padded(t.month, 2)},
      {"day", padded(t.day, 2)},
      {"monthName", zone.format(instant, "LLLL", locale)},
      {"weekday", zone.format(instant, "EEEE", locale)},
      {"hour", padded(t.hour, 2)},
      {"minute", padded(t.minute, 2)},
      {"stamp", date + " " + padded(t.hour, 2) + "." + padded(t.minute, 2) + "." + padded(t.second, 2)},
      {"iso", zone.iso8601String(instant)},
  };
}

Value::Dict macValues() { return Value::Dict{{"name", computerName()}, {"user", userFullName()}}; }

const Value::Dict& macStandIns() {
  static const Value::Dict standIns = [] {
    Value::Dict d;
    // Reads only the descriptions, never computerName() or userFullName().
    for (const OutputSpec& value : mac()) d.emplace(value.key, "\u2039" + value.name() + "\u203A");
    return d;
  }();
  return standIns;
}

}  // namespace brindlet::BuiltinValues
