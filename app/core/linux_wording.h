#pragma once
// The windows' sentences that name a part of this desktop: the computer itself, the tray and
// its menu (where the macros shown in the menu are listed), the desktop's settings, the keyring
// that holds the payment keys. One place, so that every such sentence says the same. The
// engine's, the system actions' and the commands' sentences say the same words where they are
// made; shortcuts are shown through Hotkey::shown.
#include <string>
#include <string_view>

namespace brindlet::LinuxWording {

// The group of triggers about the computer, in the trigger picker.
inline constexpr std::string_view computerGroup = "This Computer";
// After the application's name, on the first-run guide's welcome page.
inline constexpr std::string_view welcome =
    " does things on your computer for you. You tell it what to do and when, once, and it takes care of it from "
    "then on.";
// A place or a review row for something the computer lacks, before the step's type and ")".
inline constexpr std::string_view missingHere = "Something this computer doesn't have (";
// The place field's hint when the computer's location couldn't be read.
inline constexpr std::string_view locationUnknown =
    "Couldn't find where this computer is. Check Location in Settings \u203A Permissions, or type the latitude "
    "and longitude.";
// A shortcut trigger whose shortcut the desktop refused.
inline constexpr std::string_view hotkeyConflict =
    "This shortcut is already used by the desktop or another app. Pick a different one.";

// The tray's menu, which lists the macros shown in the menu.
inline constexpr std::string_view noMenuMacros = "No macros in the tray's menu";
inline constexpr std::string_view showInMenu = "Show in the tray's menu";
inline constexpr std::string_view listedInMenu = "Listed in the tray's menu. Click to hide it there.";
inline constexpr std::string_view notInMenu = "Not in the tray's menu. Click to list it there.";
inline constexpr std::string_view onlyFromMenu = "Only when you pick it from the tray's menu.";
inline constexpr std::string_view runsFromMenu =
    "Nothing starts this by itself. It runs when you pick it from the tray's menu.";
inline constexpr std::string_view startsNothing =
    "Nothing starts this yet. Add a trigger, or show it in the tray's menu to run it from there.";
inline constexpr std::string_view noMacroSelected =
    "A macro is a list of steps that runs when something happens, or when you pick it from the tray's menu.";
inline constexpr std::string_view pausedTip = "All triggers are paused (see the tray's menu)";
inline constexpr std::string_view timerSection =
    "While a timer started by a macro is counting down, the time left on the one that ends soonest shows in the "
    "tray icon's tooltip. Every running timer is also listed at the top of the menu.";
inline constexpr std::string_view timerSwitch = "Show a running timer's time left in the tray";

// The first-run guide: its points and its choice of start, and the sentence that sums up the macro.
inline constexpr std::string_view everyMacroInMenu = "Every macro can sit in the tray's menu, one click away.";
inline constexpr std::string_view alwaysInMenu =
    "It will always be in the tray's menu too, so you can run it yourself.";
inline constexpr std::string_view findItInMenu = "Find it in the tray's menu";
// After "Click ", the application's name and its mark's look.
inline constexpr std::string_view iconInPanel =
    "'s icon in the panel, a round disc with eight short rays, and choose it by name.";
inline constexpr std::string_view onlyWhenIPick = "Only when I pick it from the tray's menu";
inline constexpr std::string_view whenYouPick = "When you pick it from the tray's menu";
// After a shortcut, a time or an app's opening.
inline constexpr std::string_view orPick = ", or pick it from the tray's menu";
inline constexpr std::string_view orWhenYouPick = ", or when you pick it from the tray's menu";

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
// For a denied permission whose switch has no settings panel on this desktop.
std::string noSettingsPanel(const std::string& title);

// The authoring card's switch for steps that run code, after "Off, a macro from an agent can only
// use " and the application's name.
inline constexpr std::string_view ownStepsOnly =
    "'s own steps: no shell scripts or other scripts. On, you're shown each script and must tick that you've read "
    "it. Either way, a macro that reaches your keys, sign-ins or what starts when you log in is refused.";

// The plugins page's guide to making a plugin.
inline constexpr std::string_view pluginGuide =
    "Apps announce their events and actions in a few lines over the session bus. Scripts and other tools can "
    "instead put a JSON manifest in the Plugins folder and send events with the command-line tool. docs/plugins.md "
    "in the project has the guide.";

// The keyring refused the key, for the reason given by the key store.
std::string keyNotSaved(std::string_view detail);

// The accessibility permission is the desktop's own accessibility support, which asking for it
// switches on: its button while it is off, and what its card says then.
inline constexpr std::string_view switchOnAccessibility = "Switch On Accessibility";
inline constexpr std::string_view accessibilitySwitch =
    "Switch On Accessibility turns on your desktop's accessibility support, which macros use to reach other apps' "
    "menus, buttons and windows.";

}  // namespace brindlet::LinuxWording
