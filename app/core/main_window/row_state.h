#pragma once
// What a macro row and a timer row say: the macro's one status mark, its spoken state and the
// snooze's tooltip, the pin's and the moon's words; the timer's countdown, tooltips and stop
// button's name.
#include <optional>
#include <string>

#include "base/time.h"
#include "model/macro.h"
#include "stores/running_timer.h"

namespace brindlet::RowState {

enum class Mark { none, running, snoozed, suspended, needsSetup, lastRunFailed };

// What the application object knows of the macro's runs and problems.
struct Facts {
  bool running = false;
  bool hasIssues = false;
  bool lastRunFailed = false;
  std::optional<Timestamp> suspendedUntil = std::nullopt;  // the rate limit rests its triggers
};

// The first that holds: running, snoozed, suspended, needs setting up (switched on only), last
// run failed.
Mark mark(const Macro& macro, const Facts& facts, Timestamp now);
// The mark's tooltip (empty for none and running).
std::string markTooltip(Mark mark, const Macro& macro, const Facts& facts, Timestamp now, const TimeZone& zone);
// "Disabled", "Snoozed until …", or nothing.
std::string spokenState(const Macro& macro, Timestamp now, const TimeZone& zone);

// "45s", "1h 5m": the time left, rounded up, never below nothing.
std::string countdown(const RunningTimer& timer, Timestamp now);
// The timer's line, and who started it.
std::string timerTooltip(const RunningTimer& timer, Timestamp now);
// The stop button's tooltip, and its name to assistive technology.
inline constexpr const char* stopTooltip = "Stop this timer. Nothing is triggered.";
std::string stopLabel(const RunningTimer& timer);

// The pin's tooltip and its name to assistive technology; the moon's name.
inline constexpr const char* pinTooltip = "Pinned to the top of the tray's menu";
inline constexpr const char* pinnedLabel = "Pinned";
inline constexpr const char* snoozedLabel = "Snoozed";

}  // namespace brindlet::RowState
