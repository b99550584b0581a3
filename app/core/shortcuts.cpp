/*
 * Gathers the hotkeys of the enabled macros and of the quick run into one map keyed by id and
 * registers them together. A press comes back with the same id, which decides whether it toggles
 * the quick run or goes on to the trigger route.
 */
#include "core/shortcuts.h"

#include "core/quick_run.h"

namespace brindlet {

Shortcuts::Shortcuts(const ApplicationServices& services, std::shared_ptr<TriggerRoute> triggers, QObject* parent)
    : QObject(parent), services_(services), triggers_(std::move(triggers)) {}

void Shortcuts::registerFor(const std::vector<Macro>& macros) {
  std::map<Uuid, Hotkey> hotkeys;
  for (const Macro& macro : macros) {
    if (!macro.isEnabled) continue;
    for (const TriggerConfig& trigger : macro.triggers) {
      if (trigger.type != "hotkey") continue;
      const auto stored = trigger.params.find("hotkey");
      if (stored == trigger.params.end()) continue;
      // A value that doesn't read as a hotkey is skipped, and a repeated id keeps its first
      // hotkey.
      if (auto hotkey = Hotkey::fromValue(stored->second)) hotkeys.emplace(trigger.id, *hotkey);
    }
  }
  if (auto quickRun = QuickRun::hotkey(*services_.stores.defaults)) hotkeys.emplace(QuickRun::id(), *quickRun);
  // An unchanged map isn't registered again, so the earlier conflicts stand.
  if (!services_.registerHotkeys || hotkeys == registered_) return;
  std::set<Uuid> refused = services_.registerHotkeys(hotkeys);
  registered_ = std::move(hotkeys);
  if (refused != conflicts_) {
    conflicts_ = std::move(refused);
    Q_EMIT conflictsChanged();
  }
}

void Shortcuts::setQuickRunVersion(int version) {
  quickRunVersion_ = version;
  Q_EMIT quickRunVersionChanged();
}

void Shortcuts::pressed(const Uuid& id, const Hotkey& hotkey) {
  if (id == QuickRun::id()) return toggleQuickRun();
  triggers_->hotkeyPressed(id, hotkey);
}

}  // namespace brindlet
