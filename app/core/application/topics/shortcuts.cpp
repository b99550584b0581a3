#include "core/application/topics/shortcuts.h"

#include <algorithm>

#include "core/application/topics/quick_run.h"

namespace brindlet {

namespace {

// The modifiers a shortcut is grabbed with; other bits (caps lock) don't make another one.
constexpr std::uint64_t grabbedModifiers = 0x20000 | 0x40000 | 0x80000 | 0x100000;

bool sameKeys(const Hotkey& a, const Hotkey& b) {
  return a.keyCode == b.keyCode && (a.modifiers & grabbedModifiers) == (b.modifiers & grabbedModifiers);
}

}  // namespace

Shortcuts::Shortcuts(const ApplicationServices& services, QObject* parent)
    : QObject(parent), services_(services) {}

void Shortcuts::registerFor(const std::vector<Macro>& macros) {
  std::map<Uuid, Hotkey> hotkeys;
  // Each shortcut taken so far in list order, with the macro that has it.
  std::vector<std::pair<Hotkey, Uuid>> taken;
  std::map<Uuid, Uuid> held;
  for (const Macro& macro : macros) {
    if (!macro.isEnabled) continue;
    for (const TriggerConfig& trigger : macro.triggers) {
      if (trigger.type != "hotkey") continue;
      const auto stored = trigger.params.find("hotkey");
      if (stored == trigger.params.end()) continue;
      const std::optional<Hotkey> hotkey = Hotkey::fromValue(stored->second);
      if (!hotkey) continue;
      const auto holder = std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return sameKeys(t.first, *hotkey); });
      if (holder != taken.end()) {
        held.emplace(trigger.id, holder->second);
        continue;
      }
      taken.emplace_back(*hotkey, macro.id);
      hotkeys.emplace(trigger.id, *hotkey);
    }
  }
  bool changed = false;
  if (held != heldByMacro_) {
    heldByMacro_ = std::move(held);
    changed = true;
  }
  if (auto quickRun = QuickRun::hotkey(*services_.stores.defaults)) hotkeys.emplace(QuickRun::id(), *quickRun);
  if (services_.registerHotkeys && hotkeys != registered_) {
    std::set<Uuid> refused = services_.registerHotkeys(hotkeys);
    registered_ = std::move(hotkeys);
    if (refused != conflicts_) {
      conflicts_ = std::move(refused);
      changed = true;
    }
  }
  if (changed) Q_EMIT conflictsChanged();
}

void Shortcuts::setQuickRunVersion(int version) {
  quickRunVersion_ = version;
  Q_EMIT quickRunVersionChanged();
}

void Shortcuts::pressed(const Uuid& id, const Hotkey& hotkey, const TriggerRoute& triggers,
                        const std::function<void()>& toggleQuickRun) {
  if (id == QuickRun::id()) return toggleQuickRun();
  triggers.hotkeyPressed(id, hotkey);
}

}  // namespace brindlet
