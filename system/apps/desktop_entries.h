#pragma once
// Installed applications as the Linux desktop knows them: desktop entries ("<id>.desktop") in
// the "applications" folders of the XDG data directories. Apps are identified by that id.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::DesktopEntries {

struct App {
  std::string name;  // the entry's Name=
  std::string id;    // the file name without ".desktop"
  // Hidden=true (deleted), or a Type= other than Application (a link, a menu's folder): the id
  // names no app, also in later folders.
  bool hidden = false;
  // What the app is called on screen: the entry's Name[…]= for the messages locale, else Name=.
  std::string localizedName{};
  std::string startupWMClass{};  // StartupWMClass=: the class its windows give themselves
  std::string execProgram{};     // the program Exec= starts (its first word, after any env settings)
  std::string icon{};            // Icon=: a name in the icon theme, or a file's absolute path
  bool noDisplay = false;        // NoDisplay=true: installed, but not listed in menus
  std::vector<std::string> onlyShowIn{};  // OnlyShowIn=: the desktops it is listed on (any, when empty)
  std::vector<std::string> notShowIn{};   // NotShowIn=: the desktops it isn't listed on
  std::string tryExec{};                  // TryExec=: a program that must be installed for it to be listed
  friend bool operator==(const App&, const App&) = default;
};

// The locale messages are shown in, as the environment names it ("de_DE.UTF-8@euro"): LC_ALL,
// else LC_MESSAGES, else LANG, a variable set but empty counting as unset; empty when none is
// set. `variable` reads one environment variable; without it, the process's environment.
std::string messagesLocale(const std::function<const char*(const char*)>& variable);
std::string messagesLocale();

// Whether the desktop lists the app in its menus and choosers: not hidden, not NoDisplay, not
// kept from these desktops by OnlyShowIn= or NotShowIn= (the first desktop either names
// decides; an app with OnlyShowIn= is listed only on a desktop it names), and its TryExec=
// program installed. `desktops` are the session's, most specific first (CurrentDesktop::each).
bool isListed(const App& app, const std::vector<std::string>& desktops);
// A program as an Exec= or TryExec= value names it: a path as written, else the first
// executable file of that name in a folder of $PATH; empty when there is none.
std::filesystem::path programPath(const std::string& program);

// The "applications" folders of $XDG_DATA_HOME, then of each of $XDG_DATA_DIRS, in order.
std::vector<std::filesystem::path> applicationFolders();
// Whether text from outside can name an entry: not empty, no "/", no leading ".", no "..".
// Anything else is never looked up, so it cannot reach another folder.
bool isValidID(std::string_view id);
// The Name= and Hidden= of one entry file's [Desktop Entry] group, with the file name as its id;
// nothing when the file cannot be read or names no app. The localized name is the first of
// Name[lang_COUNTRY@MODIFIER], Name[lang_COUNTRY], Name[lang@MODIFIER] and Name[lang] that the
// entry has for `locale` (its codeset ignored), else Name=.
std::optional<App> read(const std::filesystem::path& file, std::string_view locale);
// The same in the messages locale.
std::optional<App> read(const std::filesystem::path& file);
// The entries directly in the folder (no subfolders), by file name; files without a Name= in
// their [Desktop Entry] group are left out. A folder that cannot be listed has none.
std::vector<App> appsIn(const std::filesystem::path& folder);
// An app as the person names it, by its id or else by its Name= (ignoring case), with the
// entry file that describes it: the first folder's entry of an id wins, and a hidden one hides
// the id. Nothing when no entry matches.
struct Found {
  App app;
  std::filesystem::path file;
};
std::optional<Found> find(std::string_view idOrName, const std::vector<std::filesystem::path>& folders);

// The installed entry with that id: the first folder holding it decides; nothing when that entry
// is hidden, can't be read, or there is none.
std::optional<App> entry(std::string_view id, const std::vector<std::filesystem::path>& folders);
// Every installed entry, each id once (the first folder's entry wins, a hidden one hides the
// id), in the order of the folders and then of the file names.
std::vector<App> installed(const std::vector<std::filesystem::path>& folders);

// Whether one of the folders holds an entry with that id.
bool isInstalled(std::string_view id, const std::vector<std::filesystem::path>& folders);

}  // namespace brindlet::DesktopEntries
