/*
 * Gathers the shortcuts of the macros, of the palette and of the one being tried out into one map
 * by id, and hands the whole map to the desktop when it differs from the last one. registerFor
 * first settles which trigger owns a shortcut that several have; tryOut changes only the tried-out
 * one; both end in registerAll, which keeps what was refused. Presses come back through pressed,
 * which picks the receiver by id.
 */
#include "core/application/topics/shortcuts.h"

#include <algorithm>

#include "core/application/topics/quick_run.h"

namespace brindlet {

namespace {

// The modifiers a shortcut is grabbed with; other bits (caps lock) don't make another one.
constexpr std::uint64_t grabbedModifiers = 0x20000 | 0x40000 | 0x80000 | 0x100000;

// Bits outside the mask are ignored: modifiers 0x40000 and 0x50000 both leave 0x40000 and so match
// when the key code is the same.
bool sameKeys(const Hotkey& a, const Hotkey& b) {
  return a.keyCode == b.keyCode && (a.modifiers & grabbedModifiers) == (b.modifiers & grabbedModifiers);
}

// The id the tried-out shortcut is registered under, beside the Quick Run one's.
Uuid triedOutID() { return *Uuid::parse("00000000-0000-0000-0000-0000000000F2"); }

}  // namespace

Shortcuts::Shortcuts(const ApplicationServices& services, QObject* parent)
    : QObject(parent), services_(services) {}

void Shortcuts::registerFor(const std::vector<Macro>& macros) {
  std::map<Uuid, Hotkey> hotkeys;
  // Each shortcut taken so far in list order, with the macro that has it.
  std::vector<std::pair<Hotkey, Uuid>> taken;
  std::map<Uuid, Uuid> held;
  for (const Macro& macro : macros) {
    // A switched-off macro takes no shortcut, so a later macro with the same keys gets it.
    if (!macro.isEnabled) continue;
    for (const TriggerConfig& trigger : macro.triggers) {
      if (trigger.type != "hotkey") continue;
      const auto stored = trigger.params.find("hotkey");
      if (stored == trigger.params.end()) continue;
      const std::optional<Hotkey> hotkey = Hotkey::fromValue(stored->second);
      if (!hotkey) continue;
      // A linear search, since two shortcuts match by sameKeys and not by full equality. The
      // holder can also be an earlier trigger of the same macro.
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
  // Stored before registerAll, which builds its map from this member.
  macroHotkeys_ = std::move(hotkeys);
  if (registerAll()) changed = true;
  // One signal for both kinds of change, sent once holders and refusals are up to date.
  if (changed) Q_EMIT conflictsChanged();
}

void Shortcuts::tryOut(std::optional<Hotkey> hotkey) {
  if (hotkey == triedOut_) return;
  triedOut_ = std::move(hotkey);
  if (registerAll()) Q_EMIT conflictsChanged();
}

bool Shortcuts::triedOutRefused() const { return triedOut_ && conflicts_.contains(triedOutID()); }

bool Shortcuts::registerAll() {
  std::map<Uuid, Hotkey> hotkeys = macroHotkeys_;
  // Read from the settings at each registration, so a changed or removed shortcut counts from the
  // next call on.
  if (auto quickRun = QuickRun::hotkey(*services_.stores.defaults)) hotkeys.emplace(QuickRun::id(), *quickRun);
  // One of the application's own is not grabbed twice: its press would no longer reach it.
  const bool ours = triedOut_ && std::any_of(hotkeys.begin(), hotkeys.end(), [&](const auto& registered) {
    return sameKeys(registered.second, *triedOut_);
  });
  if (triedOut_ && !ours) hotkeys.emplace(triedOutID(), *triedOut_);
  // registered_ holds no map before the first registration, so even an empty map is handed over
  // once; after that an unchanged map leaves the refusals as they were.
  if (!services_.registerHotkeys || hotkeys == registered_) return false;
  std::set<Uuid> refused = services_.registerHotkeys(hotkeys);
  registered_ = std::move(hotkeys);
  if (refused == conflicts_) return false;
  conflicts_ = std::move(refused);
  return true;
}

void Shortcuts::setQuickRunVersion(int version) {
  // Only the number and its signal change here; registering again is up to whoever calls
  // registerFor.
  quickRunVersion_ = version;
  Q_EMIT quickRunVersionChanged();
}

void Shortcuts::pressed(const Uuid& id, const Hotkey& hotkey, const TriggerRoute& triggers,
                        const std::function<void()>& toggleQuickRun) {
  if (id == QuickRun::id()) return toggleQuickRun();
  // The tried-out shortcut has no trigger behind it, so its press ends here.
  if (id == triedOutID()) return;
  triggers.hotkeyPressed(id, hotkey);
}

}  // namespace brindlet
