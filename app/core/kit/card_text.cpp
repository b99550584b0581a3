/*
 * Chooses a card's wording by fixed precedence: issues, then a run error, then a run note, then
 * the subtitle. `secondLine` and `spokenSummary` each apply that order to the same facts, so a
 * change to one usually concerns the other.
 */
#include "core/kit/card_text.h"

#include "base/enum_table.h"

namespace brindlet::CardText {

namespace {

constexpr EnumTable runWords{std::to_array<RawText<RunStatus>>({
    {RunStatus::running, "running"},
    {RunStatus::success, "succeeded"},
    {RunStatus::failed, "failed"},
    {RunStatus::cancelled, "stopped"},
    {RunStatus::skipped, "would run"},
    {RunStatus::dropped, "ignored"},
    {RunStatus::rateLimited, "suspended"},
    {RunStatus::held, "didn't run"},
})};

}  // namespace

Line secondLine(const Facts& card) {
  // An open card skips its issues and falls through to the run results or subtitle. Three issues
  // on a closed card read as the first one followed by " (and 2 more)".
  if (!card.issues.empty() && !card.expanded) {
    std::string text = card.issues.front();
    if (card.issues.size() >= 2) text += " (and " + std::to_string(card.issues.size() - 1) + " more)";
    return {LineKind::issue, std::move(text)};
  }
  if (card.runError) return {LineKind::runError, *card.runError};
  if (card.runNote) return {LineKind::runNote, *card.runNote};
  if (!card.subtitle.empty()) return {LineKind::summary, card.subtitle};
  return {};
}

std::string accessibleName(const Facts& card) { return card.note ? card.title + ", " + *card.note : card.title; }

// Speaks the first issue even when the card is open, unlike `secondLine`, and leaves out how many
// more there are.
std::string spokenSummary(const Facts& card) {
  if (!card.issues.empty()) return "Needs attention: " + card.issues.front();
  if (card.runError) return "Last run failed: " + *card.runError;
  if (card.runNote) return *card.runNote;
  return card.subtitle;
}

std::string openState(bool expanded) { return expanded ? "expanded" : "collapsed"; }

std::string accessibleValue(const Facts& card) {
  const std::string spoken = spokenSummary(card);
  const std::string state = openState(card.expanded);
  // With nothing to sum up, the state stands alone, without a leading comma.
  return spoken.empty() ? state : spoken + ", " + state;
}

std::string lastRunLabel(RunStatus status) { return "Last run: " + std::string(runWords.rawValue(status)); }

}  // namespace brindlet::CardText
