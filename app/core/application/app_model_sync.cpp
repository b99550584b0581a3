// Bringing everything that depends on the macro list in line with it: the macro files and
// their earlier versions, the saved order, the engine, the last events, and what the monitors
// watch and whether payments are polled.
#include <algorithm>

#include "core/application/app_model.h"
#include "model/macro_order.h"
#include "monitors/monitor_needs.h"

namespace brindlet {

namespace {

// The version goes to the history folder on the saver's thread, which reads the folder's
// earlier versions after the saves asked for before.
void keepVersion(const ApplicationServices& services, MacroVersions& versions, const Macro& macro, Timestamp now) {
  if (!services.stores.history) return;
  services.engine.saver->run([history = services.stores.history, macro, now] { history->keep(macro, now); });
  versions.kept(macro.id);
}

}  // namespace

void AppModel::sync(bool whole) {
  syncSoon_.stop();
  const Timestamp now = services_.now();
  // The macros looked at: those changed since the last pass, every one in a whole pass. What
  // is left of them once the list is walked is gone from it.
  SavesLedger::Pass pass = ledger_.startPass(macros_, whole);

  // What is on disk once this pass's saves are written: a save or delete that fails puts the
  // old entry back (applySaveOutcomes), so the next pass tries again. The engine is handed the
  // copies kept as saved: one copy of each macro beside the list.
  std::vector<MacroRef> handed;
  handed.reserve(macros_.size());
  for (const Macro& macro : macros_) {
    if (pass.looked.erase(macro.id) != 0) saveFile(macro, pass.number, now);
    handed.push_back(ledger_.saved(macro.id));
  }
  for (const Uuid& id : pass.looked) removeFile(id, pass.number, now);

  spawnOnServices("hand the macros to the engine", [](std::shared_ptr<Engine> engine, std::vector<MacroRef> macros) -> asio::awaitable<void> {
    co_await engine->setMacros(std::move(macros));
  }(services_.engine.engine, std::move(handed)));

  std::vector<Uuid> order;
  order.reserve(macros_.size());
  for (const Macro& macro : macros_) order.push_back(macro.id);
  if (ledger_.reorder(order)) services_.stores.order.save(MacroOrder::text(order));
  services_.engine.lastEvents->keepOnly(std::set<Uuid>(order.begin(), order.end()));

  shortcuts_.registerFor(macros_);
  SystemMonitors::Needs needs = monitorNeeds(macros_);
  if (services_.monitors) services_.monitors->configure(needs);
  if (services_.payments) {
    const bool polled = std::any_of(macros_.begin(), macros_.end(), [](const Macro& macro) {
      return macro.isEnabled && std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                            [](const TriggerConfig& trigger) { return trigger.type == "payment"; });
    });
    spawnOnServices("start or stop polling payments", [](std::shared_ptr<PaymentsMonitor> payments, bool polled) -> asio::awaitable<void> {
      co_await payments->configure(polled);
    }(services_.payments, polled));
  }
  lastNeeds_ = std::move(needs);
  permissions_.refresh();
}

void AppModel::saveFile(const Macro& macro, std::uint64_t pass, Timestamp now) {
  const MacroRef before = ledger_.saved(macro.id);
  if (before && *before == macro) {
    offers_.macroSaved(macro.id);  // accepted as it already was on disk
    return;
  }
  if (before) keepVersion(services_, *versions_, *before, now);
  services_.stores.macros->save(macro, *services_.engine.saver, saveOutcomes_->recorder(ledger_.save(macro, pass)));
}

void AppModel::removeFile(const Uuid& id, std::uint64_t pass, Timestamp now) {
  std::optional<SaveOutcome> removal = ledger_.remove(id, pass);
  if (!removal) return;
  keepVersion(services_, *versions_, *removal->previous, now);
  services_.stores.macros->remove(id, *services_.engine.saver, saveOutcomes_->recorder(std::move(*removal)));
}

// An accepted proposal is answered once its macro is written; failed saves and deletes are
// shown as the session's problems.
void AppModel::applySaveOutcomes(std::vector<SaveOutcome> outcomes) {
  SavesLedger::Report report = ledger_.apply(std::move(outcomes));
  for (const Uuid& id : report.written) offers_.macroSaved(id);
  if (!report.problems.empty()) {
    session_.addLoadErrors(std::move(report.problems), report.replacesShown, report.renewed);
  }
}

}  // namespace brindlet
