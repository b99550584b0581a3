// Bringing everything that depends on the macro list in line with it: the macro files and
// their earlier versions, the saved order, the engine, the last events, and what the monitors
// watch and whether payments are polled.
#include <algorithm>

#include "core/application/app_model_kept.h"
#include "logic/quoted.h"
#include "model/macro_order.h"
#include "monitors/monitor_needs.h"

namespace brindlet {

namespace {

// The version goes to the history folder on the saver's thread, which reads the folder's
// earlier versions after the saves asked for before.
void keepVersion(const ApplicationServices& services, MacroVersions& versions, const Macro& macro, Timestamp now) {
  services.engine.saver->run([history = services.stores.history, macro, now] { history->keep(macro, now); });
  versions.kept(macro.id);
}

}  // namespace

void AppModel::sync(bool whole) {
  kept_->syncSoon.stop();
  const Timestamp now = services_.now();
  // The macros looked at: those changed since the last pass, every one in a whole pass. What
  // is left of them once the list is walked is gone from it.
  std::set<Uuid> looked = std::exchange(kept_->unsynced, {});
  if (whole) {
    for (const Macro& macro : macros_) looked.insert(macro.id);
    for (const auto& [id, macro] : kept_->saved) looked.insert(id);
  }

  // What is on disk once this pass's saves are written: a save or delete that fails puts the
  // old entry back (applySaveOutcomes), so the next pass tries again. The engine is handed the
  // copies kept as saved: one copy of each macro beside the list.
  const std::uint64_t pass = ++kept_->syncPasses;
  std::vector<MacroRef> handed;
  handed.reserve(macros_.size());
  for (const Macro& macro : macros_) {
    if (looked.erase(macro.id) != 0) kept_->save(*this, macro, pass, now);
    handed.push_back(kept_->saved.at(macro.id));
  }
  for (const Uuid& id : looked) kept_->remove(*this, id, pass, now);

  spawn("hand the macros to the engine", [](std::shared_ptr<Engine> engine, std::vector<MacroRef> macros) -> asio::awaitable<void> {
    co_await engine->setMacros(std::move(macros));
  }(services_.engine.engine, std::move(handed)));

  std::vector<Uuid> order;
  order.reserve(macros_.size());
  for (const Macro& macro : macros_) order.push_back(macro.id);
  if (order != kept_->savedOrder) {
    kept_->savedOrder = order;
    services_.stores.order.save(MacroOrder::text(order));
  }
  services_.engine.lastEvents->keepOnly(std::set<Uuid>(order.begin(), order.end()));

  shortcuts_.registerFor(macros_);
  SystemMonitors::Needs needs = monitorNeeds(macros_);
  if (services_.monitors) services_.monitors->configure(needs);
  if (services_.payments) {
    const bool polled = std::any_of(macros_.begin(), macros_.end(), [](const Macro& macro) {
      return macro.isEnabled && std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                            [](const TriggerConfig& trigger) { return trigger.type == "payment"; });
    });
    spawn("start or stop polling payments", [](std::shared_ptr<PaymentsMonitor> payments, bool polled) -> asio::awaitable<void> {
      co_await payments->configure(polled);
    }(services_.payments, polled));
  }
  kept_->lastNeeds = std::move(needs);
  permissions_.refresh();
}

void AppModel::Kept::save(AppModel& model, const Macro& macro, std::uint64_t pass, Timestamp now) {
  const auto before = saved.find(macro.id);
  if (before != saved.end() && *before->second == macro) {
    model.offers_.macroSaved(macro.id);  // accepted as it already was on disk
    return;
  }
  MacroRef previous;
  if (before != saved.end()) {
    keepVersion(model.services_, *model.versions_, *before->second, now);
    previous = before->second;
  }
  auto written = std::make_shared<const Macro>(macro);
  model.services_.stores.macros->save(macro, *model.services_.engine.saver,
                                      saveOutcomes->recorder({.pass = pass,
                                                              .id = macro.id,
                                                              .written = written,
                                                              .previous = std::move(previous),
                                                              .what = "Couldn't save " + quoted(macro.name) + ": ",
                                                              .failure = std::nullopt}));
  saved.insert_or_assign(macro.id, std::move(written));
}

void AppModel::Kept::remove(AppModel& model, const Uuid& id, std::uint64_t pass, Timestamp now) {
  const auto found = saved.find(id);
  if (found == saved.end()) return;
  MacroRef macro = found->second;
  saved.erase(found);
  keepVersion(model.services_, *model.versions_, *macro, now);
  model.services_.stores.macros->remove(id, *model.services_.engine.saver,
                                        saveOutcomes->recorder({.pass = pass,
                                                                .id = id,
                                                                .written = nullptr,
                                                                .previous = macro,
                                                                .what = "Couldn't delete " + quoted(macro->name) + ": ",
                                                                .failure = std::nullopt}));
}

std::vector<MacroRef> AppModel::Kept::sharedWithSaved(const std::vector<Macro>& macros) const {
  std::vector<MacroRef> shared;
  shared.reserve(macros.size());
  for (const Macro& macro : macros) {
    const auto found = saved.find(macro.id);
    shared.push_back(found != saved.end() && *found->second == macro ? found->second
                                                                     : std::make_shared<const Macro>(macro));
  }
  return shared;
}

// What the saver reports of a pass: failed saves and deletes put back what is on disk and are
// shown as the session's problems; an accepted proposal is answered once its macro is written.
void AppModel::Kept::applySaveOutcomes(AppModel& model, std::vector<SaveOutcome> outcomes) {
  std::vector<std::string> problems;
  bool replacingShown = false;
  for (SaveOutcome& outcome : outcomes) {
    if (!outcome.failure) {
      if (outcome.written) model.offers_.macroSaved(outcome.id);
      continue;
    }
    // The problems shown are those of the latest pass that had any.
    if (outcome.pass > reportedPass) {
      reportedPass = outcome.pass;
      problems.clear();
      replacingShown = true;
    }
    problems.push_back(outcome.what + *outcome.failure);
    const auto now = saved.find(outcome.id);
    const bool unchangedSince = outcome.written ? now != saved.end() && *now->second == *outcome.written
                                                : now == saved.end();
    if (!unchangedSince) continue;  // a later pass has asked for something else already
    unsynced.insert(outcome.id);
    if (outcome.previous) {
      saved.insert_or_assign(outcome.id, std::move(outcome.previous));
    } else {
      saved.erase(outcome.id);
    }
  }
  if (!problems.empty()) model.session_.addLoadErrors(std::move(problems), replacingShown);
}

}  // namespace brindlet
