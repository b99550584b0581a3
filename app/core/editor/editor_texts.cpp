/*
 * Builds the sentences the macro editor shows from values handed in. Each function computes its
 * text afresh from its arguments and keeps nothing between calls; the current moment comes in as
 * `now`. `runLines` draws on `statusWord` and `relativeTime` and returns its lines in display
 * order, so a caller can show them as they come. `steppingText` settles which step name to show,
 * and `plain` or `html` then puts the sentence around it.
 */
#include "core/editor/editor_texts.h"

#include <QString>

#include "base/relative_time.h"
#include "logic/step_list.h"
#include "text/text.h"
#include "core/linux_wording.h"

namespace brindlet::EditorTexts {

std::string noTriggers(bool showInMenuBar) {
  return std::string(showInMenuBar ? LinuxWording::runsFromMenu : LinuxWording::startsNothing);
}

// The switch has no default, so a compiler that checks enum switches can point out a status added
// without a word. The empty return at the end is reached only by a value outside the enumerators.
std::string statusWord(RunStatus status) {
  switch (status) {
    case RunStatus::running: return "Running\u2026";
    case RunStatus::success: return "Succeeded";
    case RunStatus::failed: return "Failed";
    case RunStatus::cancelled: return "Stopped";
    case RunStatus::skipped: return "Would run";
    case RunStatus::dropped: return "Ignored";
    case RunStatus::rateLimited: return "Suspended";
    case RunStatus::held: return "Didn't run";
  }
  return {};
}

namespace {

// The first character lower-cased: "All triggers are paused." reads "all triggers are paused.".
std::string lowerFirst(const std::string& text) {
  // Splitting into characters rather than bytes keeps a multi-byte first letter whole: its byte
  // size decides where the rest of the text begins. The empty check must come before `front()`.
  const auto characters = text::characters(text);
  if (characters.empty()) return text;
  return text::lowercased(characters.front()) + text.substr(characters.front().size());
}

}  // namespace

std::vector<RunLine> runLines(const Macro& macro, const std::optional<RunRecord>& lastRun,
                              const std::optional<RunRecord>& lastHeld, Timestamp now,
                              const std::optional<Suspension>& suspension) {
  std::vector<RunLine> lines;
  // While a suspension lasts, a last run with status `rateLimited` gets no line, since the
  // suspended line below already tells it. The else branch also requires that there is no
  // suspension, so "Hasn't run yet" can't appear in its place. Once the suspension is gone, the
  // same record shows as "Suspended" with its time.
  if (lastRun && !(suspension && lastRun->status == RunStatus::rateLimited)) {
    RunLine line{.kind = RunLine::Kind::lastRun, .status = lastRun->status};
    // A run still going shows the bare word; the others add how long ago they started, not when
    // they ended.
    line.text = lastRun->status == RunStatus::running
                    ? statusWord(RunStatus::running)
                    : statusWord(lastRun->status) + " " + relativeTime(lastRun->startedAt, now, RelativeStyle::named);
    line.error = lastRun->error;
    line.failed = lastRun->status == RunStatus::failed;
    lines.push_back(std::move(line));
  } else if (!lastHeld && !suspension) {
    lines.push_back({.kind = RunLine::Kind::notRun, .text = macro.isEnabled ? "Hasn't run yet" : "Disabled"});
  }
  if (lastHeld) {
    std::string text = "Didn't run " + relativeTime(lastHeld->startedAt, now, RelativeStyle::named);
    // The message follows a colon in mid-sentence, hence the lower-case start. The line's `error`
    // below keeps the original spelling, and is an empty string rather than nothing when the
    // record has no error.
    if (lastHeld->error) text += ": " + lowerFirst(*lastHeld->error);
    lines.push_back({.kind = RunLine::Kind::held, .status = RunStatus::held, .text = std::move(text),
                     .error = lastHeld->error.value_or("")});
  }
  if (suspension) {
    lines.push_back({.kind = RunLine::Kind::suspended, .status = RunStatus::rateLimited,
                     .text = statusWord(RunStatus::rateLimited) + ": its triggers resume " +
                             relativeTime(suspension->until, now, RelativeStyle::named),
                     .error = suspension->reason});
  }
  if (macro.origin) lines.push_back({.kind = RunLine::Kind::origin, .text = "Written or changed by " + *macro.origin});
  return lines;
}

std::string SteppingText::plain() const {
  return stepName ? "Paused before " + *stepName + ". It hasn't happened yet." : "Running\u2026";
}

std::string SteppingText::html() const {
  if (!stepName) return "Running\u2026";
  // The name is free text put into markup, so a name such as "a<b" must be escaped or the label
  // would read part of it as a tag.
  return "Paused before <b>" + QString::fromStdString(*stepName).toHtmlEscaped().toStdString() +
         "</b>. It hasn't happened yet.";
}

// An empty result makes both texts read "Running…". That covers not being paused as well as a
// paused step that is no longer in the macro. The catalogue's name for the step's type comes
// first; the step's own name stands in when the catalogue lacks the type.
SteppingText steppingText(const Macro& macro, const std::optional<Uuid>& pausedBefore, const Registry& registry) {
  if (!pausedBefore) return {};
  const Step* step = StepList::find(macro.actions, *pausedBefore);
  if (step == nullptr) return {};
  const ActionDefinition* action = registry.action(step->type);
  return {action != nullptr ? action->descriptor.name : step->name};
}

std::string snoozed(const std::string& describedEnd) {
  return "Snoozed until " + describedEnd + ". Its triggers are ignored until then.";
}

}  // namespace brindlet::EditorTexts
