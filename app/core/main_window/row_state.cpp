/*
 * Chooses the one status mark a macro row shows and words the tooltips and spoken texts of macro
 * and timer rows. Callers get a mark from `mark` first and pass it to `markTooltip` with the same
 * macro, facts and time, since the tooltip relies on what the mark established.
 */
#include "core/main_window/row_state.h"

#include "base/relative_time.h"
#include "core/main_window/snooze.h"
#include "core/main_window/timer_line.h"
#include "stores/timer_text.h"

namespace brindlet::RowState {

Mark mark(const Macro& macro, const Facts& facts, Timestamp now) {
  if (facts.running) return Mark::running;
  if (macro.isSnoozed(now)) return Mark::snoozed;
  // A suspension whose end has come no longer counts, so the later checks get their turn.
  if (facts.suspendedUntil && *facts.suspendedUntil > now) return Mark::suspended;
  if (macro.isEnabled && facts.hasIssues) return Mark::needsSetup;
  if (facts.lastRunFailed) return Mark::lastRunFailed;
  return Mark::none;
}

std::string markTooltip(Mark mark, const Macro& macro, const Facts& facts, Timestamp now, const TimeZone& zone) {
  switch (mark) {
    case Mark::suspended:
      // Without an end on record the text falls back to the present moment.
      return "Triggered too many times in a row: its triggers resume " +
             relativeTime(facts.suspendedUntil.value_or(now), now, RelativeStyle::named);
    case Mark::snoozed:
      // Dereferences the end of the snooze, so this mark must come from a macro that has one.
      return "Snoozed until " + Snooze::describe(*macro.snoozedUntil, now, zone) + ": its triggers are ignored for now";
    case Mark::needsSetup:
      return "Something in this macro needs setting up";
    case Mark::lastRunFailed:
      return "Last run failed";
    case Mark::none:
    case Mark::running:
      return {};
  }
  return {};
}

std::string spokenState(const Macro& macro, Timestamp now, const TimeZone& zone) {
  // Being disabled is spoken ahead of a snooze, although `mark` shows the snooze whether or not
  // the macro is enabled.
  if (!macro.isEnabled) return "Disabled";
  if (macro.isSnoozed(now)) return "Snoozed until " + Snooze::describe(*macro.snoozedUntil, now, zone);
  return {};
}

std::string countdown(const RunningTimer& timer, Timestamp now) { return TimerText::shortText(timer.remaining(now)); }

std::string timerTooltip(const RunningTimer& timer, Timestamp now) {
  std::string tip = timerLine(timer, now);
  if (!timer.startedBy.empty()) tip += ". Started by " + timer.startedBy + ".";
  return tip;
}

std::string stopLabel(const RunningTimer& timer) { return "Stop the timer " + timer.name; }

}  // namespace brindlet::RowState
