#pragma once
// What the activity view says of a run and of its steps: durations, the start time, the
// outputs' lines and the returned value. Locale-free but for the time of day, which is the
// person's.
#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/run_record.h"

namespace brindlet::ActivityText {

// Below a second in whole milliseconds ("12 ms"), else seconds with one decimal ("125.0 s").
std::string duration(double seconds);

// A run's duration, only once it ended as a success or a failure.
std::optional<std::string> runDuration(const RunRecord& run);

// A step's duration, only when it was measured: not while the step goes on, nor for a step of
// an activity log that kept no times.
std::optional<std::string> stepDuration(const StepLog& log);

// One "key = value" line per output whose text isn't empty, the keys in the order of their
// characters (case-sensitive).
std::vector<std::string> outputLines(const Value::Dict& outputs);

// "Returned: " and the value's text, unless the value is empty (null, "", [] or {}).
std::optional<std::string> returned(const Value& value);

// The local time of day with seconds, in the locale's own style.
QString timeOfDay(Timestamp at, const QLocale& locale);

}  // namespace brindlet::ActivityText
