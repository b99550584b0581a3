/*
 * Writes, reads and removes a desktop's autostart entry, with the file as the only record of
 * whether it is on. setEnabled() writes the text that entryText() builds or deletes the file, and
 * isEnabled() parses whatever is there now, so a change made by another program counts. The parser
 * heeds only keys inside the [Desktop Entry] group.
 */
#include "linux/xdg_autostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

// The Exec line's argument: plain when it holds only safe characters, else in double quotes
// with `"`, `` ` ``, `$` and `\` escaped, and each backslash escaped again for the entry's
// string rules; "%" is doubled, as field codes begin with it.
std::string execArgument(const std::string& path) {
  // An empty path isn't plain, so it comes out as a pair of quotes instead of leaving no argument
  // at all.
  bool plain = !path.empty();
  for (char c : path) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    plain = plain && safe;
  }
  if (plain) return path;
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$') {
      // Two backslashes go out: the string rules read them as one, which then escapes the
      // character inside the quotes. A dollar sign becomes \\$.
      quoted += "\\\\";
      quoted += c;
    } else if (c == '\\') {
      // Four backslashes for each one in the path: the string rules halve them to two, the quoting
      // to one.
      quoted += "\\\\\\\\";
    } else if (c == '%') {
      quoted += "%%";
    } else if (c == '\n' || c == '\r') {
      quoted += ' ';  // a line break would end the entry's line
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string trimmedOfBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // A carriage return is cut from the end too, so lines ending in CRLF still match.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

XdgAutostart::XdgAutostart(std::filesystem::path entry, std::filesystem::path program)
    : entry_(std::move(entry)), program_(std::move(program)) {}

std::filesystem::path XdgAutostart::standardEntry() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An unset, empty or relative value falls back to the home folder's .config.
  std::filesystem::path folder = config != nullptr && config[0] == '/' ? std::filesystem::path(config)
                                                                        : AppInfo::homeDirectory() / ".config";
  return folder / "autostart" / (std::string(AppInfo::bundleID) + ".desktop");
}

std::string XdgAutostart::entryText(const std::filesystem::path& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + std::string(AppInfo::name) + "\n"
         "Exec=" + execArgument(program.string()) + "\n"
         "Icon=" + std::string(AppInfo::bundleID) + "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool XdgAutostart::isEnabled() const {
  std::string text;
  try {
    text = AtomicFile::readWhole(entry_);
  } catch (const BrindletError&) {
    // An entry that can't be read counts as off.
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    line = trimmedOfBlanks(line);
    if (!line.empty() && line.front() == '[') {
      // Each group header sets the flag anew, so Hidden=true in some other group doesn't switch
      // the entry off.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trimmedOfBlanks(line.substr(0, equals));
    const std::string value = trimmedOfBlanks(line.substr(equals + 1));
    if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false")) return false;
  }
  // Nothing has to say that the entry is on: a file with neither key, even an empty one, counts as
  // on.
  return true;
}

void XdgAutostart::setEnabled(bool enabled) {
  if (enabled) return AtomicFile::write(entry_, entryText(program_));
  std::error_code error;
  // With an error code, remove() reports no error for a file that isn't there, so switching off
  // twice succeeds.
  std::filesystem::remove(entry_, error);
  if (error) throw BrindletError::message(error.message());
}

}  // namespace brindlet
