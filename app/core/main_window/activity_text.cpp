/*
 * Turns the figures and values of runs into the texts the activity view shows. Durations share one
 * format, and an empty optional tells the caller there is nothing to show.
 */
#include "core/main_window/activity_text.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace brindlet::ActivityText {

// Cuts milliseconds off but rounds seconds to one decimal: 0.0425 gives "42 ms", 0.9996 gives "999
// ms" and 2.46 gives "2.5 s". Minutes are not split off, so 90 gives "90.0 s".
std::string duration(double seconds) {
  char buffer[64];
  if (seconds < 1) {
    const auto milliseconds = static_cast<long long>(std::trunc(seconds * 1000));
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, milliseconds).ptr;
    return std::string(buffer, end) + " ms";
  }
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 1);
  if (written.ec != std::errc()) return "\u2013 s";  // beyond any run's length
  return std::string(buffer, written.ptr) + " s";
}

std::optional<std::string> runDuration(const RunRecord& run) {
  // A run in any other state shows no duration, even if it has one.
  if (run.status != RunStatus::success && run.status != RunStatus::failed) return std::nullopt;
  const std::optional<double> seconds = run.duration();
  if (!seconds) return std::nullopt;
  return duration(*seconds);
}

std::optional<std::string> stepDuration(const StepLog& log) {
  if (!log.duration) return std::nullopt;
  return duration(*log.duration);
}

std::vector<std::string> outputLines(const Value::Dict& outputs) {
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& [key, value] : outputs) {
    std::string text = value.stringValue();
    // Outputs without text get no line.
    if (!text.empty()) shown.emplace_back(key, std::move(text));
  }
  // By the characters' code points: UTF-8's byte order is that order.
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> lines;
  lines.reserve(shown.size());
  for (const auto& [key, text] : shown) lines.push_back(key + " = " + text);
  return lines;
}

std::optional<std::string> returned(const Value& value) {
  if (value.isEmpty()) return std::nullopt;
  return "Returned: " + value.stringValue();
}

QString timeOfDay(Timestamp at, const QLocale& locale) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  // The conversion gives the computer's local time.
  const QTime time = QDateTime::fromMSecsSinceEpoch(milliseconds).time();
  // The long form with its seconds, without the zone some locales add to it.
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  // Trimming drops the space the zone leaves behind: "HH:mm:ss t" becomes "HH:mm:ss".
  return locale.toString(time, format.trimmed());
}

}  // namespace brindlet::ActivityText
