#pragma once
// The settings window's pages, in their order, each with its title and symbol; the page shown
// is kept under "settingsTab" in the user defaults, which a view that opens the window on a
// given page writes first.
#include <array>
#include <string_view>

#include "base/enum_table.h"

namespace brindlet {

class UserDefaults;

enum class SettingsTab { general, accounts, plugins, permissions };

struct SettingsTabRow {
  SettingsTab value;
  std::string_view raw;
  std::string_view title;
  std::string_view symbol;
};

inline constexpr EnumTable settingsTabs{std::to_array<SettingsTabRow>({
    {SettingsTab::general, "general", "General", "gearshape"},
    {SettingsTab::accounts, "accounts", "Accounts", "creditcard"},
    {SettingsTab::plugins, "plugins", "Plugins", "puzzlepiece.extension"},
    {SettingsTab::permissions, "permissions", "Permissions", "hand.raised"},
})};

inline constexpr std::string_view settingsTabKey = "settingsTab";

// The stored page; General when nothing, or no page's tag, is stored.
SettingsTab savedSettingsTab(const UserDefaults& defaults);
// Keeps the page; a settings file that can't be written keeps the old one.
void saveSettingsTab(UserDefaults& defaults, SettingsTab tab);

}  // namespace brindlet
