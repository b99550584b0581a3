// The activity report that agents read about one macro.
#include <algorithm>
#include <chrono>
#include <memory>

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include "model/macro.h"
#include "stores/activity_log.h"
#include "text/locale.h"
#include "text/text.h"

namespace brindlet {

namespace {

// ---- "3 minutes ago" ----

struct Offset {
  double amount;  // negative in the past
  URelativeDateTimeUnit unit;
};

// Days since 1970-01-01 of the local time's Gregorian date.
int dayNumber(const LocalTime& t) {
  const std::chrono::year_month_day date{std::chrono::year(t.year), std::chrono::month(t.month),
                                         std::chrono::day(t.day)};
  return std::chrono::sys_days(date).time_since_epoch().count();
}

int secondOfDay(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// The largest calendar unit in which `later` lies at least one whole unit after `earlier`, on
// the person's clock: years, months, weeks, days, hours, minutes, else seconds.
Offset largestWholeUnit(Timestamp earlier, Timestamp later) {
  const TimeZone zone = TimeZone::current();
  const LocalTime from = zone.local(earlier);
  const LocalTime to = zone.local(later);
  const bool dayNotReached = std::make_tuple(to.day, secondOfDay(to)) <
                             std::make_tuple(from.day, secondOfDay(from));
  int months = (to.year - from.year) * 12 + (to.month - from.month) - (dayNotReached ? 1 : 0);
  if (months >= 12) return {static_cast<double>(months / 12), UDAT_REL_UNIT_YEAR};
  if (months >= 1) return {static_cast<double>(months), UDAT_REL_UNIT_MONTH};
  const int days = dayNumber(to) - dayNumber(from) - (secondOfDay(to) < secondOfDay(from) ? 1 : 0);
  if (days >= 7) return {static_cast<double>(days / 7), UDAT_REL_UNIT_WEEK};
  if (days >= 1) return {static_cast<double>(days), UDAT_REL_UNIT_DAY};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(later - earlier).count();
  if (seconds >= 3600) return {static_cast<double>(seconds / 3600), UDAT_REL_UNIT_HOUR};
  if (seconds >= 60) return {static_cast<double>(seconds / 60), UDAT_REL_UNIT_MINUTE};
  return {static_cast<double>(seconds), UDAT_REL_UNIT_SECOND};
}

std::string relativeTime(Timestamp date, Timestamp now) {
  const bool past = date < now;
  Offset offset = past ? largestWholeUnit(date, now) : largestWholeUnit(now, date);
  if (past) offset.amount = -offset.amount;
  UErrorCode status = U_ZERO_ERROR;
  icu::RelativeDateTimeFormatter formatter(text::dateLocale(), nullptr, UDAT_STYLE_LONG,
                                           UDISPCTX_CAPITALIZATION_NONE, status);
  icu::UnicodeString text;
  formatter.formatNumeric(offset.amount, offset.unit, text, status);
  if (U_FAILURE(status)) return {};
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// ---- Outcomes ----

std::string outcome(const ActivityLog::Entry& entry) {
  const std::string& status = entry.status;
  if (status == "success") return "ran to the end";
  if (status == "failed") return "FAILED";
  if (status == "held") {
    std::string text = "didn't run";
    if (entry.times >= 2) text += " (" + text::formatNumber(static_cast<double>(entry.times)) + " times in a row)";
    return text;
  }
  if (status == "dropped") return "was ignored";
  if (status == "rateLimited") return "was suspended";
  if (status == "cancelled") return "was stopped";
  return status;
}

std::string stepLine(const ActivityLog::Step& step) {
  std::string line = "    ";
  // The line standing for the steps an entry left out.
  if (step.type.empty()) return line + step.name;
  if (step.label) line += "\u201C" + *step.label + "\u201D ";
  line += step.name + " (" + step.type + "): ";
  if (step.status == "failed") {
    line += "FAILED";
    if (step.message) line += ". " + *step.message;
  } else if (step.status == "success") {
    line += "done";
  } else {
    line += step.status;
  }
  return line;
}

}  // namespace

std::string ActivityLog::report(const Macro& macro, int limit, Timestamp now) const {
  const std::size_t most = static_cast<std::size_t>(std::max(limit, 1));
  std::vector<const Entry*> selected;
  for (const Entry& entry : entries_) {
    if (selected.size() == most) break;
    if (entry.macroID == macro.id) selected.push_back(&entry);
  }

  std::vector<std::string> lines;
  lines.push_back("\u201C" + macro.name + "\u201D is switched " + (macro.isEnabled ? "on" : "off") + ".");
  if (selected.empty()) {
    lines.push_back(
        "Nothing is recorded for it: since Brindlet last started keeping track, its trigger "
        "hasn't happened and it hasn't been run.");
    if (!macro.isEnabled) lines.push_back("While it's switched off its triggers are ignored.");
  }
  for (const Entry* entry : selected) {
    std::string line = "- " + relativeTime(entry->date, now) + ", started by " +
                       (entry->trigger.empty() ? "?" : entry->trigger) + ": " + outcome(*entry) + ".";
    if (entry->error) line += " " + *entry->error;
    lines.push_back(std::move(line));
    if (entry->status == "failed") {
      for (const Step& step : entry->steps) lines.push_back(stepLine(step));
    }
  }

  std::string report;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) report += '\n';
    report += lines[i];
  }
  return report;
}

}  // namespace brindlet
