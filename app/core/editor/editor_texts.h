#pragma once
// What the macro editor says, as plain rules: the section texts, the header's last-run lines,
// the stepping bar's text and the snooze banner.
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "catalogue/registry.h"
#include "model/macro.h"
#include "model/run_record.h"
#include "core/application/topics/suspension.h"

namespace brindlet::EditorTexts {

// The "When" section's text while the macro has no trigger.
std::string noTriggers(bool showInMenuBar);
inline constexpr const char* noSteps =
    "Nothing happens yet. Add the first thing this macro should do, then press Run to try it.";

// The word the header shows for a run's status ("Running…" is the whole text).
std::string statusWord(RunStatus status);

// One line of the header's last-run area.
struct RunLine {
  enum class Kind { lastRun, notRun, held, suspended, origin };
  Kind kind = Kind::lastRun;
  std::optional<RunStatus> status{};  // the symbol shown first
  std::string text{};
  std::optional<std::string> error{};  // "– error" after the text (last run), the tooltip (held, suspended)
  bool failed = false;                 // red, with the dismiss button
  bool operator==(const RunLine&) const = default;
};
// The last-run area under the name: the last run (or "Hasn't run yet"/"Disabled" when nothing
// ran), the held line, the suspension while it lasts (in place of the refusal it comes from),
// the origin line; each only when it applies.
std::vector<RunLine> runLines(const Macro& macro, const std::optional<RunRecord>& lastRun,
                              const std::optional<RunRecord>& lastHeld, Timestamp now,
                              const std::optional<Suspension>& suspension = std::nullopt);

// The stepping bar's text: the paused text with the step's name in bold (the name is plain
// text, escaped), or "Running…".
struct SteppingText {
  std::optional<std::string> stepName{};  // nothing: "Running…"
  std::string plain() const;
  std::string html() const;  // for a rich-text label, the name escaped
};
SteppingText steppingText(const Macro& macro, const std::optional<Uuid>& pausedBefore, const Registry& registry);

// The snooze banner's text around the described end ("tomorrow at 08:00").
std::string snoozed(const std::string& describedEnd);

}  // namespace brindlet::EditorTexts
