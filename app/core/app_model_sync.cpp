// Bringing everything that depends on the macro list in line with it: the macro files and
// their earlier versions, the saved order, the engine, the last events, and what the monitors
// watch and whether payments are polled.
#include <algorithm>
#include <cmath>

#include "base/brindlet_error.h"
#include "builtins/helpers/places.h"
#include "core/app_model.h"
#include "core/quick_run.h"
#include "model/macro_order.h"
#include "text/text.h"

namespace brindlet {

namespace {

std::string inQuotes(const std::string& name) { return "\u201C" + name + "\u201D"; }

}  // namespace

// Compares the list with saved_, the contents last known to be on disk, and writes only the
// differences. With A and B saved and a list of a changed A and a new C, the old A goes to the
// history and the new one is saved, C is saved, and B goes to the history and is removed. The
// engine, shortcuts and monitors then get the list from memory, even where a save failed.
void AppModel::sync(const std::vector<Macro>& macros) {
  // This pass covers the changes the timer was waiting to handle, so a pending timeout would only
  // repeat it.
  syncSoon_.stop();
  const Timestamp now = services_.now();
  std::set<Uuid> ids;
  for (const Macro& macro : macros) ids.insert(macro.id);

  // What is on disk after this pass: a macro whose save or delete failed keeps its old entry,
  // so the next pass tries again.
  std::map<Uuid, Macro> onDisk;
  std::vector<std::string> errors;
  for (const Macro& macro : macros) {
    const auto before = saved_.find(macro.id);
    if (before != saved_.end() && before->second == macro) {
      onDisk.emplace(macro.id, macro);
      continue;
    }
    // A new macro has no entry in saved_ and so no earlier version to keep.
    if (before != saved_.end()) history_->keep(before->second, now);
    try {
      store_->save(macro);
      onDisk.emplace(macro.id, macro);
    } catch (const BrindletError& error) {
      errors.push_back("Couldn't save " + inQuotes(macro.name) + ": " + error.description());
      // With the old content still noted, the macro differs again next time and is retried. A new
      // macro that failed gets no entry at all, which has the same effect.
      if (before != saved_.end()) onDisk.emplace(macro.id, before->second);
    }
  }
  // Walks the old saved_ to find what left the list, so saved_ can't be replaced until this loop
  // is done.
  for (const auto& [id, macro] : saved_) {
    if (ids.contains(id)) continue;
    history_->keep(macro, now);
    try {
      store_->remove(id);
    } catch (const BrindletError& error) {
      errors.push_back("Couldn't delete " + inQuotes(macro.name) + ": " + error.description());
      onDisk.emplace(id, macro);
    }
  }
  saved_ = std::move(onDisk);
  // The new errors replace the earlier ones. A pass without errors leaves the list as it was.
  if (!errors.empty()) {
    loadErrors_ = std::move(errors);
    Q_EMIT loadErrorsChanged();
  }

  spawn("hand the macros to the engine", [](std::shared_ptr<Engine> engine, std::vector<Macro> macros) -> asio::awaitable<void> {
    co_await engine->setMacros(std::move(macros));
  }(services_.engine.engine, macros));

  std::vector<Uuid> order;
  for (const Macro& macro : macros) order.push_back(macro.id);
  // Adding or removing a macro changes this list as well as reordering does; editing a macro's
  // content doesn't, and then the order file isn't written.
  if (order != savedOrder_) {
    savedOrder_ = order;
    services_.engine.saver->save(services_.files.order, MacroOrder::text(order));
  }
  services_.engine.lastEvents->keepOnly(ids);

  registerHotkeys(macros);
  // The class name is needed in the call: the local variable is already in scope in its own
  // initializer and hides the method.
  SystemMonitors::Needs needs = AppModel::needs(macros);
  if (services_.monitors) services_.monitors->configure(needs);
  if (services_.payments) {
    const bool polled = std::any_of(macros.begin(), macros.end(), [](const Macro& macro) {
      return macro.isEnabled && std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                            [](const TriggerConfig& trigger) { return trigger.type == "payment"; });
    });
    // Sent on each pass, with false as well, since that is how polling ends when the last enabled
    // macro with a payment trigger is switched off or deleted.
    spawn("start or stop polling payments", [](std::shared_ptr<PaymentsMonitor> payments, bool polled) -> asio::awaitable<void> {
      co_await payments->configure(polled);
    }(services_.payments, polled));
  }
  // Kept so that the monitors can be configured again with the same needs without another pass. It
  // is moved only now, after the monitors have had it.
  lastNeeds_ = std::move(needs);
  refreshPermissions();
}

// The switched-on macros' shortcuts under their triggers' ids, and the Quick Run one. The
// conflicts of the last registration stay listed while the shortcuts stay the same.
void AppModel::registerHotkeys(const std::vector<Macro>& macros) {
  std::map<Uuid, Hotkey> hotkeys;
  for (const Macro& macro : macros) {
    if (!macro.isEnabled) continue;
    for (const TriggerConfig& trigger : macro.triggers) {
      if (trigger.type != "hotkey") continue;
      const auto stored = trigger.params.find("hotkey");
      if (stored == trigger.params.end()) continue;
      // A stored value that doesn't read as a shortcut is skipped, and the macro's other triggers
      // still count.
      if (auto hotkey = Hotkey::fromValue(stored->second)) hotkeys.emplace(trigger.id, *hotkey);
    }
  }
  if (auto quickRun = QuickRun::hotkey(*services_.defaults)) hotkeys.emplace(QuickRun::id(), *quickRun);
  // Renaming a macro, for example, gives the same map, so the shortcuts aren't registered again on
  // such a pass.
  if (!services_.registerHotkeys || hotkeys == registeredHotkeys_) return;
  std::set<Uuid> refused = services_.registerHotkeys(hotkeys);
  // The refused shortcuts are remembered here too, so a refused one isn't tried again until
  // something in the map changes.
  registeredHotkeys_ = std::move(hotkeys);
  if (refused != hotkeyConflicts_) {
    hotkeyConflicts_ = std::move(refused);
    Q_EMIT hotkeyConflictsChanged();
  }
}

// Works from the given list alone. A trigger that lacks its parameter, or has an unusable one,
// adds nothing and doesn't stop the others.
SystemMonitors::Needs AppModel::needs(const std::vector<Macro>& macros) {
  SystemMonitors::Needs needs;
  const auto text = [](const TriggerConfig& trigger, const char* key) -> std::optional<std::string> {
    const auto found = trigger.params.find(key);
    if (found == trigger.params.end()) return std::nullopt;
    return found->second.stringValue();
  };
  for (const Macro& macro : macros) {
    if (!macro.isEnabled) continue;
    for (const TriggerConfig& trigger : macro.triggers) {
      const std::string& type = trigger.type;
      if (type == "file") {
        if (auto path = text(trigger, "path")) needs.watchedPaths.insert(*path);
      } else if (type == "notification") {
        if (auto name = text(trigger, "name")) needs.notificationNames.insert(*name);
      } else if (type == "calendarInvite") {
        needs.calendarInvitations = true;
      } else if (type == "calendarEvent") {
        needs.calendarEvents = true;
      } else if (type == "mail") {
        needs.mail = true;
      } else if (type == "typedText") {
        auto abbreviation = text(trigger, "text");
        if (!abbreviation || abbreviation->empty()) continue;
        // Erasing is the default, both when "replace" is missing and when it doesn't read as a
        // boolean.
        bool erase = true;
        if (auto replace = trigger.params.find("replace"); replace != trigger.params.end()) {
          try {
            erase = replace->second.asBool();
          } catch (const BrindletError&) {
          }
        }
        // When two triggers share an abbreviation, the later one in the list decides whether it is
        // erased.
        needs.typedAbbreviations[*abbreviation] = erase;
      } else if (type == "window") {
        needs.frontWindow = true;
      } else if (type == "media") {
        needs.cameraOrMicrophone = true;
      } else if (type == "audioOutput") {
        needs.soundOutput = true;
      } else if (type == "screenshot") {
        needs.screenshots = true;
      } else if (type == "idle") {
        needs.userIdle = true;
      } else if (type == "location") {
        // A radius that doesn't read as a finite number is the default.
        double radius = 200;
        if (auto stored = trigger.params.find("radius"); stored != trigger.params.end()) {
          try {
            const double number = stored->second.asNumber();
            if (std::isfinite(number)) radius = number;
          } catch (const BrindletError&) {
          }
        }
        const std::string place = text(trigger, "place").value_or("");
        const auto coordinate = Geo::parse(place);
        const auto key = Geo::placeKey(place, radius);
        if (!coordinate || !key) continue;
        // The key is made from the radius as stored, while the watched radius is at least 50. A
        // stored 20 gives a key for 20 and a watch of 50.
        needs.places.insert(WatchedPlace{*key, coordinate->latitude, coordinate->longitude, std::max(radius, 50.0)});
      }
    }
  }
  return needs;
}

// Names are compared exactly when collected, so "Work" and "work" both stay. They tie in the sort,
// which is stable and leaves them in the order the macros first mention them.
std::vector<std::string> AppModel::folders() const {
  std::vector<std::string> names;
  for (const Macro& macro : macros_) {
    if (!macro.folder.empty() && std::find(names.begin(), names.end(), macro.folder) == names.end()) {
      names.push_back(macro.folder);
    }
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return text::localizedCaseInsensitiveCompare(a, b) < 0;
  });
  return names;
}

std::map<std::string, std::string> AppModel::testValues(const Uuid& macroID) const {
  std::map<std::string, std::string> values;
  const auto stored = services_.defaults->value("TestValues." + macroID.string());
  if (!stored || !stored->isDict()) return values;
  for (const auto& [name, value] : *stored->dictPayload()) {
    const std::string* text = value.stringPayload();
    // One value that isn't a string discards the whole set: "a" = "x" with "b" = 3 gives an empty
    // map, not just "a".
    if (text == nullptr) return {};
    values.emplace(name, *text);
  }
  return values;
}

std::optional<LastEvents::Event> AppModel::lastEvent(const Uuid& macroID) const {
  if (!services_.engine.lastEvents) return std::nullopt;
  return services_.engine.lastEvents->event(macroID);
}

std::vector<MacroHistory::Version> AppModel::versions(const Uuid& macroID) const {
  if (!history_) return {};
  return history_->versions(macroID);
}

bool AppModel::showStepDetails() const {
  // Read from the defaults once and then remembered, so a later change of the stored value made
  // elsewhere isn't seen here. Without defaults it is false.
  if (!showStepDetails_) showStepDetails_ = services_.defaults && services_.defaults->boolValue("showStepDetails");
  return *showStepDetails_;
}

// A preview keeps the choice in memory only.
void AppModel::setShowStepDetails(bool shown) {
  if (shown == showStepDetails()) return;
  if (!isPreview_ && services_.defaults) {
    try {
      services_.defaults->set("showStepDetails", Value(shown));
    } catch (const BrindletError& error) {
      addLoadError(std::string("Couldn't save the settings: ") + error.what());
      // Leaving before the assignment keeps the shown choice equal to the stored one when saving
      // fails, and no signal goes out.
      return;
    }
  }
  showStepDetails_ = shown;
  Q_EMIT showStepDetailsChanged();
}

}  // namespace brindlet
