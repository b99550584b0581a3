/*
 * Reads desktop entry files and answers which apps are installed, what they are called and which
 * program they start. read turns one file into an App and appsIn does so for a folder; entry, find
 * and installed go through folders in the order given, where an earlier folder's entry stands
 * before a later one with the same id. Hidden entries therefore come back from read and appsIn,
 * and the searches drop them only once they have claimed their id. Files and folders that can't be
 * read give empty results.
 */
#include "apps/desktop_entries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "text/text.h"

namespace brindlet::DesktopEntries {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view extension = ".desktop";
// Far more than an entry with every language's name holds; a larger file is no entry.
constexpr std::size_t largestEntry = std::size_t{1} << 20;

// A value of a desktop entry with its escapes undone (\s, \n, \t, \r, \\).
std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash that ends the value has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      // Covers the doubled backslash, and any other escaped character, which stays without its
      // backslash: "\q" gives "q".
      default: out += value[i];
    }
  }
  return out;
}

// The keys that name an entry in the locale, the best match first: "Name[sr_RS@latin]",
// "Name[sr_RS]", "Name[sr@latin]", "Name[sr]" for "sr_RS.UTF-8@latin".
std::vector<std::string> localizedKeys(std::string_view locale) {
  // The modifier comes off first, since cutting at the dot would take it away with the codeset:
  // "sr_RS.UTF-8@latin" leaves "latin" and "sr_RS.UTF-8", then "sr_RS", then country "RS" and
  // language "sr".
  std::string modifier;
  if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  locale = locale.substr(0, locale.find('.'));
  std::string country;
  if (const std::size_t underscore = locale.find('_'); underscore != std::string_view::npos) {
    country = locale.substr(underscore + 1);
    locale = locale.substr(0, underscore);
  }
  // Without a language there are no keys to look for, and read falls back to the plain Name=.
  if (locale.empty()) return {};
  const std::string lang(locale);
  std::vector<std::string> names;
  if (!country.empty() && !modifier.empty()) names.push_back(lang + "_" + country + "@" + modifier);
  if (!country.empty()) names.push_back(lang + "_" + country);
  if (!modifier.empty()) names.push_back(lang + "@" + modifier);
  names.push_back(lang);
  for (std::string& name : names) name = "Name[" + name + "]";
  return names;
}

// The program an Exec= value starts: its first word (double quotes group, a backslash escapes
// inside them), after "env" and its NAME=value settings.
std::string programOfExec(std::string_view exec) {
  std::vector<std::string> words;
  std::size_t i = 0;
  // Only the first eight words are split off; "env" with seven settings uses them all up and gives
  // no program.
  while (i < exec.size() && words.size() < 8) {
    while (i < exec.size() && exec[i] == ' ') ++i;
    if (i == exec.size()) break;
    std::string word;
    if (exec[i] == '"') {
      // An unclosed quote takes the rest of the value. The step over the closing quote then leaves
      // i one past the end, which the outer loop's < still stops.
      for (++i; i < exec.size() && exec[i] != '"'; ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        word += exec[i];
      }
      ++i;
    } else {
      while (i < exec.size() && exec[i] != ' ') word += exec[i++];
    }
    words.push_back(std::move(word));
  }
  std::size_t first = 0;
  // Comparing the file name alone catches "/usr/bin/env" as well as "env": "env LANG=C viewer %f"
  // gives "viewer".
  if (first < words.size() && fs::path(words[first]).filename() == "env") {
    ++first;
    while (first < words.size() && words[first].find('=') != std::string::npos) ++first;
  }
  return first < words.size() ? words[first] : std::string();
}

// The items of a list value ("GNOME;KDE;"), empty ones left out.
std::vector<std::string> listItems(std::string_view value) {
  std::vector<std::string> items;
  // For "GNOME;KDE;" the items end at 5 and 9, and the next start, 10, is the size, so the closing
  // semicolon adds no item.
  for (std::size_t start = 0, end = 0; start < value.size(); start = end + 1) {
    end = std::min(value.find(';', start), value.size());
    if (end > start) items.push_back(unescaped(value.substr(start, end - start)));
  }
  return items;
}

bool contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

bool isListed(const App& app, const std::vector<std::string>& desktops) {
  if (app.hidden || app.noDisplay) return false;
  // This holds when neither list names a desktop of the session. With OnlyShowIn=GNOME and the
  // desktops "ubuntu" and "GNOME" it starts as false, "ubuntu" changes nothing and "GNOME" makes
  // it true.
  bool shown = app.onlyShowIn.empty();
  for (const std::string& desktop : desktops) {
    if (contains(app.onlyShowIn, desktop)) {
      shown = true;
      break;
    }
    // Asked after OnlyShowIn, so a desktop that stands in both lists counts as shown.
    if (contains(app.notShowIn, desktop)) {
      shown = false;
      break;
    }
  }
  if (!shown) return false;
  if (app.tryExec.empty()) return true;
  // programPath gives back a name with a slash unchecked, so the access call here is the test such
  // a path gets.
  const fs::path program = programPath(app.tryExec);
  return !program.empty() && ::access(program.c_str(), X_OK) == 0;
}

fs::path programPath(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  // The standard folders stand in only for an unset PATH; one that is set but empty finds nothing.
  const std::string_view list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t start = 0, end = 0; start <= list.size(); start = end + 1) {
    end = std::min(list.find(':', start), list.size());
    const fs::path candidate = fs::path(list.substr(start, end - start)) / program;
    std::error_code error;
    // An empty item of PATH leaves a candidate without a parent folder, which is passed over, so
    // the current folder isn't searched for it. Folders pass the X_OK test too, hence the check
    // for a regular file.
    if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0 &&
        fs::is_regular_file(candidate, error)) {
      return candidate;
    }
  }
  return {};
}

std::string messagesLocale(const std::function<const char*(const char*)>& variable) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = variable(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string messagesLocale() {
  return messagesLocale([](const char* name) -> const char* { return std::getenv(name); });
}

std::optional<App> read(const fs::path& file) { return read(file, messagesLocale()); }

std::optional<App> read(const fs::path& file, std::string_view locale) {
  // Another program's file: a pipe or a device among the entries is passed over, never waited on.
  const std::optional<std::string> content = AtomicFile::read(file, largestEntry);
  if (!content) return std::nullopt;
  std::optional<std::string> name;
  const std::vector<std::string> keys = localizedKeys(locale);
  std::optional<std::string> localized;
  // The place in `keys` of the best translation so far, lower being better; keys.size() means none
  // yet.
  std::size_t localizedRank = keys.size();
  bool hidden = false;
  std::string startupWMClass;
  std::string exec;
  std::string icon;
  bool noDisplay = false;
  bool application = true;  // an entry without Type= is taken for an app, as it is usually meant
  std::vector<std::string> onlyShowIn;
  std::vector<std::string> notShowIn;
  std::string tryExec;
  bool inEntryGroup = false;
  for (std::size_t start = 0, end = 0; start < content->size(); start = end + 1) {
    end = std::min(content->find('\n', start), content->size());
    const std::string_view trimmed =
        text::trimmedSpacesAndTabs(std::string_view(*content).substr(start, end - start));
    // Groups before [Desktop Entry] are skipped, and the first header after it ends the reading,
    // so the Name= and Exec= of a "[Desktop Action …]" group never replace the app's own.
    if (trimmed.starts_with('[')) {
      if (inEntryGroup) break;
      inEntryGroup = trimmed == "[Desktop Entry]";
      continue;
    }
    const std::size_t equals = trimmed.find('=');
    // Comment lines need no test of their own: one with an equals sign gives a key that starts
    // with "#", which matches nothing below.
    if (!inEntryGroup || equals == std::string_view::npos) continue;
    const std::string_view key = text::trimmedSpacesAndTabs(trimmed.substr(0, equals));
    const std::string_view value = text::trimmedSpacesAndTabs(trimmed.substr(equals + 1));
    // Only the exact word "true" sets a flag. When a key is repeated its last value counts, except
    // for the names, where the first one stays.
    if (key == "Hidden") hidden = value == "true";
    if (key == "StartupWMClass") startupWMClass = unescaped(value);
    // These escapes are undone before programOfExec undoes the ones inside quotes, so four
    // backslashes in a quoted word end up as one.
    if (key == "Exec") exec = unescaped(value);
    if (key == "Icon") icon = unescaped(value);
    if (key == "NoDisplay") noDisplay = value == "true";
    if (key == "Type") application = value == "Application";
    if (key == "OnlyShowIn") onlyShowIn = listItems(value);
    if (key == "NotShowIn") notShowIn = listItems(value);
    if (key == "TryExec") tryExec = unescaped(value);
    if (key == "Name" && !name) name = unescaped(value);
    // A key that isn't in `keys` gets the rank keys.size(), which is never below localizedRank.
    // For "de_DE", "Name[de]" (rank 1) is taken when it comes first and gives way to a later
    // "Name[de_DE]" (rank 0), but not the other way round.
    const std::size_t rank = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    if (rank < localizedRank) {
      localized = unescaped(value);
      localizedRank = rank;
    }
  }
  // A translated name alone isn't enough: find compares the plain Name=, and the on-screen name
  // falls back to it.
  if (!name) return std::nullopt;
  std::string id = file.filename().string();
  if (id.ends_with(extension)) id.erase(id.size() - extension.size());
  std::string shown = localized.value_or(*name);
  // The values follow the order of App's fields. Many are strings side by side, so a field put in
  // the middle of App can shift them without an error from the compiler.
  return App{*name,
             std::move(id),
             hidden || !application,
             std::move(shown),
             std::move(startupWMClass),
             programOfExec(exec),
             std::move(icon),
             noDisplay,
             std::move(onlyShowIn),
             std::move(notShowIn),
             std::move(tryExec)};
}

std::vector<fs::path> applicationFolders() {
  std::vector<fs::path> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored like an unset one. This folder comes first, so a person's
  // own entry takes the place of the system's entry with the same id.
  folders.push_back((home != nullptr && home[0] == '/' ? fs::path(home)
                                                        : AppInfo::homeDirectory() / ".local/share") /
                    "applications");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // Unlike PATH above, a variable that is set but empty counts as unset here.
  const std::string_view list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::string_view dir = list.substr(start, end - start);
    if (dir.starts_with('/')) folders.push_back(fs::path(dir) / "applications");
    start = end + 1;
  }
  return folders;
}

bool isValidID(std::string_view id) {
  // The id becomes part of a path. A null character would end the file name early in the system
  // calls, and ".." is refused anywhere, so "a..b" is no id either.
  return !id.empty() && !id.starts_with('.') && id.find('/') == std::string_view::npos &&
         id.find("..") == std::string_view::npos && id.find('\0') == std::string_view::npos;
}

std::vector<App> appsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // An error ends the walk without an exception and keeps the files found up to then.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Strictly longer than the extension: a file called just ".desktop" would have an empty id.
    if (name.size() > extension.size() && name.ends_with(extension)) files.push_back(it->path());
  }
  // A directory is listed in no particular order; sorting makes the result, and which of two apps
  // with the same name find picks, the same every time.
  std::sort(files.begin(), files.end());
  const std::string locale = messagesLocale();
  std::vector<App> apps;
  for (const fs::path& file : files) {
    if (auto app = read(file, locale)) apps.push_back(std::move(*app));
  }
  return apps;
}

std::optional<App> entry(std::string_view id, const std::vector<fs::path>& folders) {
  if (!isValidID(id)) return std::nullopt;
  const std::string fileName = std::string(id) + std::string(extension);
  for (const fs::path& folder : folders) {
    const fs::path file = folder / fileName;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    std::optional<App> app = read(file);
    // Ends the search instead of trying the next folder, so a copy with Hidden=true in the
    // person's own folder removes the system's app.
    if (!app || app->hidden) return std::nullopt;
    return app;
  }
  return std::nullopt;
}

std::vector<App> installed(const std::vector<fs::path>& folders) {
  std::vector<std::string> seen;
  std::vector<App> apps;
  for (const fs::path& folder : folders) {
    for (App& app : appsIn(folder)) {
      if (std::find(seen.begin(), seen.end(), app.id) != seen.end()) continue;
      // Noted before the hidden check, so that a hidden entry blocks its id in later folders, and
      // before the move, which would empty the id.
      seen.push_back(app.id);
      if (!app.hidden) apps.push_back(std::move(app));
    }
  }
  return apps;
}

bool isInstalled(std::string_view id, const std::vector<fs::path>& folders) {
  if (!isValidID(id)) return false;
  const std::string fileName = std::string(id) + std::string(extension);
  // Looks only for the file and doesn't read it, so a hidden entry counts as installed here
  // although entry returns nothing for it.
  return std::any_of(folders.begin(), folders.end(), [&](const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / fileName, error);
  });
}

std::optional<Found> find(std::string_view idOrName, const std::vector<fs::path>& folders) {
  // Text that can't be an id, such as a name with a slash in it, may still be the Name= of an app
  // and goes straight to the second search.
  if (isValidID(idOrName)) {
    const std::string fileName = std::string(idOrName) + std::string(extension);
    for (const fs::path& folder : folders) {
      const fs::path file = folder / fileName;
      std::error_code error;
      if (!fs::is_regular_file(file, error)) continue;
      std::optional<App> app = read(file);
      // Leaves only the search by id; the text may still be another app's name.
      if (!app || app->hidden) break;
      return Found{std::move(*app), file};
    }
  }
  std::vector<std::string> seen;
  for (const fs::path& folder : folders) {
    for (App& app : appsIn(folder)) {
      if (std::find(seen.begin(), seen.end(), app.id) != seen.end()) continue;
      seen.push_back(app.id);
      // Compares the plain Name=, not the translated one, so the same text finds the app in every
      // locale.
      if (!app.hidden && text::caseInsensitiveEqual(app.name, idOrName)) {
        // Built while app.id still holds its text; the next line moves the app away.
        fs::path file = folder / (app.id + std::string(extension));
        return Found{std::move(app), std::move(file)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace brindlet::DesktopEntries
