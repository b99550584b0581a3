#pragma once
// The settings pages' sentences that name where things are kept or set on this computer: the
// keyring that holds the payment keys, the desktop's settings and file manager. One place, so
// that every such sentence says the same.
#include <string>
#include <string_view>

namespace brindlet::LinuxWording {

// Where the payment keys are kept, as "saved in ___".
inline constexpr std::string_view keyStore = "your keyring";

// The key promise's sentence on the accounts page, before the application's name.
inline constexpr std::string_view keyPromise =
    "A key is saved in your keyring and nowhere else. It is never shown again, never written to a file, "
    "never part of a macro you export, and is sent only to the provider it belongs to. ";
// The add-account sheet's line under the steps, before the provider's name.
inline constexpr std::string_view sheetKeyLine =
    "Saved in your keyring only. Never shown again, never in a file or a shared macro, sent only to ";
// The removal confirmation's message, before the provider's name.
inline constexpr std::string_view removalMessage =
    "Its key is deleted from your keyring. Macros that start from its payments stop until you connect it "
    "again. To cut off access completely, also delete the key in ";

// After a coding agent's name, when its folder isn't in the home folder.
inline constexpr std::string_view notInstalled = " doesn't seem to be installed on this computer";
// After "Claude Code", on the authoring card.
inline constexpr std::string_view claudeNotInstalled = "Claude Code doesn't seem to be installed on this computer";

// The Permissions page's introduction.
inline constexpr std::string_view permissionsIntroduction =
    "Your desktop asks before an app may do certain things. Each permission below is only needed by the macros "
    "that use it, and you can change your mind at any time in your desktop's settings.";
// The accessibility permission is the desktop's own accessibility support, which asking for it
// switches on: its button while it is off, and what its card says then.
inline constexpr std::string_view switchOnAccessibility = "Switch On Accessibility";
inline constexpr std::string_view accessibilitySwitch =
    "Switch On Accessibility turns on your desktop's accessibility support, which macros use to reach other apps' "
    "menus, buttons and windows.";
// For a denied permission whose switch has no settings panel on this desktop.
std::string noSettingsPanel(const std::string& title);

// The plugins page's guide to making a plugin.
inline constexpr std::string_view pluginGuide =
    "Apps announce their events and actions in a few lines over the session bus. Scripts and other tools can "
    "instead put a JSON manifest in the Plugins folder and send events with the command-line tool. docs/plugins.md "
    "in the project has the guide.";

// The keyring refused the key, for the reason given by the key store.
std::string keyNotSaved(std::string_view detail);

// A sentence of the payments monitor shown on the accounts page, worded for this computer
// ("your Keychain" becomes "your keyring").
std::string shown(std::string_view sentence);

}  // namespace brindlet::LinuxWording
