/*
 * Keeps the saved copies optimistically: save and remove enter their result at once and return an
 * outcome holding the previous copy, and apply later uses that copy to undo what failed. Changes
 * collect in a set of unsynced ids, which startPass takes and apply refills with failures to
 * retry.
 */
#include "core/application/saves_ledger.h"

#include <utility>

#include "logic/quoted.h"

namespace brindlet {

void SavesLedger::load(const std::vector<Macro>& macros, std::vector<Uuid> order) {
  for (const Macro& macro : macros) saved_.emplace(macro.id, std::make_shared<const Macro>(macro));
  savedOrder_ = std::move(order);
}

void SavesLedger::changed(const MacroListDiff& diff, Timestamp now) {
  // Moved ids are left out: a move alters the order, which reorder compares, not a macro's
  // contents.
  for (const auto* ids : {&diff.inserted, &diff.removed, &diff.changed}) unsynced_.insert(ids->begin(), ids->end());
  for (const Uuid& id : diff.changed) changedAt_.insert_or_assign(id, now);
  for (const Uuid& id : diff.removed) changedAt_.erase(id);
}

void SavesLedger::edited(const Uuid& id, Timestamp now) {
  unsynced_.insert(id);
  changedAt_.insert_or_assign(id, now);
}

std::optional<Timestamp> SavesLedger::changedAt(const Uuid& id) const {
  const auto found = changedAt_.find(id);
  if (found == changedAt_.end()) return std::nullopt;
  return found->second;
}

SavesLedger::Pass SavesLedger::startPass(const std::vector<Macro>& macros, bool whole) {
  // Numbers start at 1, above the initial reportedPass_ of 0, so the first failing pass counts as
  // a later one. Taking the set leaves it empty for changes made after this point.
  Pass pass{.number = ++passes_, .looked = std::exchange(unsynced_, {})};
  if (whole) {
    for (const Macro& macro : macros) pass.looked.insert(macro.id);
    // Saved ids are added too, so that a macro no longer in the list but still on disk is looked
    // at.
    for (const auto& [id, macro] : saved_) pass.looked.insert(id);
  }
  return pass;
}

MacroRef SavesLedger::saved(const Uuid& id) const {
  const auto found = saved_.find(id);
  return found == saved_.end() ? nullptr : found->second;
}

SaveOutcome SavesLedger::save(const Macro& macro, std::uint64_t pass) {
  auto written = std::make_shared<const Macro>(macro);
  SaveOutcome outcome{.pass = pass,
                      .id = macro.id,
                      .written = written,
                      .previous = saved(macro.id),
                      .what = "Couldn't save " + quoted(macro.name) + ": ",
                      .failure = std::nullopt};
  saved_.insert_or_assign(macro.id, std::move(written));
  return outcome;
}

std::optional<SaveOutcome> SavesLedger::remove(const Uuid& id, std::uint64_t pass) {
  const auto found = saved_.find(id);
  if (found == saved_.end()) return std::nullopt;
  // A shared copy is taken before the erase invalidates the iterator.
  MacroRef macro = found->second;
  saved_.erase(found);
  return SaveOutcome{.pass = pass,
                     .id = id,
                     .written = nullptr,
                     .previous = macro,
                     .what = "Couldn't delete " + quoted(macro->name) + ": ",
                     .failure = std::nullopt};
}

std::vector<MacroRef> SavesLedger::sharedWithSaved(const std::vector<Macro>& macros) const {
  std::vector<MacroRef> shared;
  shared.reserve(macros.size());
  for (const Macro& macro : macros) {
    MacroRef copy = saved(macro.id);
    // Compared by contents: a macro edited since its last save, or never saved, gets a fresh copy.
    shared.push_back(copy && *copy == macro ? std::move(copy) : std::make_shared<const Macro>(macro));
  }
  return shared;
}

bool SavesLedger::reorder(const std::vector<Uuid>& order) {
  if (order == savedOrder_) return false;
  savedOrder_ = order;
  return true;
}

SavesLedger::Report SavesLedger::apply(std::vector<SaveOutcome> outcomes) {
  Report report;
  for (SaveOutcome& outcome : outcomes) {
    if (!outcome.failure) {
      failing_.erase(outcome.id);
      if (outcome.written) report.written.push_back(outcome.id);
      continue;
    }
    // If pass 3's failures are shown and pass 4 reports one, the problems gathered so far are
    // dropped and the report replaces those shown; further failures of pass 4 are appended.
    if (outcome.pass > reportedPass_) {
      reportedPass_ = outcome.pass;
      report.problems.clear();
      report.replacesShown = true;
    }
    std::string problem = outcome.what + *outcome.failure;
    // Insertion succeeds only for a macro not failing already, so a repeated failure isn't renewed
    // until a success has erased its id above.
    if (failing_.insert(outcome.id).second) report.renewed.insert(problem);
    report.problems.push_back(std::move(problem));
    const MacroRef now = saved(outcome.id);
    // A failed save is still current if the saved copy equals what it tried to write, a failed
    // delete if there is still no saved copy.
    const bool unchangedSince = outcome.written ? now && *now == *outcome.written : !now;
    if (!unchangedSince) continue;  // a later pass has asked for something else already
    unsynced_.insert(outcome.id);
    // With v1 on disk and a failed save of v2, the ledger returns to v1, so the macro differs from
    // its saved copy again. Had a later pass entered v3 meanwhile, the check above would have left
    // v3 in place.
    if (outcome.previous) {
      saved_.insert_or_assign(outcome.id, std::move(outcome.previous));
    } else {
      // Nothing was on disk before, so the macro counts as unsaved again.
      saved_.erase(outcome.id);
    }
  }
  return report;
}

}  // namespace brindlet
