/*
 * Keeps the settings window's page in the user defaults as its raw text, not its enum number, so
 * reordering the pages leaves a stored choice valid.
 */
#include "core/settings/settings_tabs.h"

#include <string>

#include "base/brindlet_error.h"
#include "stores/user_defaults.h"

namespace brindlet {

SettingsTab savedSettingsTab(const UserDefaults& defaults) {
  return settingsTabs.fromRaw(defaults.stringValue(settingsTabKey)).value_or(SettingsTab::general);
}

void saveSettingsTab(UserDefaults& defaults, SettingsTab tab) {
  try {
    defaults.set(settingsTabKey, Value(std::string(settingsTabs.rawValue(tab))));
  } catch (const BrindletError&) {
    // Only which page opens next time is lost.
  }
}

}  // namespace brindlet
