/*
 * Finds the pictures folder by scanning the user's folder list line by line. pictures() reads the
 * file under configFolder() and hands each line to lineValue(), which yields a path only for a
 * well-formed entry of the wanted key. A file that can't be read is treated as an empty one, so
 * both end at the default under the home folder.
 */
#include "state/user_folders.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/app_info.h"
#include "base/atomic_file.h"

namespace brindlet::UserFolders {

namespace fs = std::filesystem;

namespace {

// The file holds a dozen short lines; anything much larger isn't the folders' list.
constexpr std::size_t largestList = std::size_t{64} << 10;

fs::path configFolder() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  // A relative value is ignored, as the XDG base directory specification asks.
  if (value != nullptr && value[0] == '/') return fs::path(value);
  return AppInfo::homeDirectory() / ".config";
}

// One line's value: KEY="$HOME/rest" or KEY="/absolute". Quotes are required, as the file's
// writer always puts them; escapes are backslash-character pairs.
std::optional<fs::path> lineValue(std::string_view line, std::string_view key) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  // The key must be followed at once by the equals sign and quote, so a longer key that merely
  // starts with this one doesn't match.
  if (!line.starts_with("=\"")) return std::nullopt;
  line.remove_prefix(2);
  std::string value;
  bool closed = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      closed = true;
      break;
    }
    // The backslash is dropped and the next character taken as it is, so an escaped quote doesn't
    // end the value.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (!closed) return std::nullopt;
  if (value == "$HOME" || value.starts_with("$HOME/")) {
    // "$HOME/Pictures" leaves "/Pictures", whose slash is cut before joining because an absolute
    // right side would replace the home folder. "$HOME" and "$HOME/" both mean the home folder
    // itself.
    const std::string rest = value.substr(5);
    return rest.size() <= 1 ? AppInfo::homeDirectory()
                            : AppInfo::homeDirectory() / fs::path(rest.substr(1));
  }
  if (value.starts_with('/')) return fs::path(value);
  return std::nullopt;
}

}  // namespace

fs::path pictures() {
  const std::string file = AtomicFile::read(configFolder() / "user-dirs.dirs", largestList).value_or("");
  std::optional<fs::path> found;
  for (std::size_t start = 0, end = 0; start < file.size(); start = end + 1) {
    // A last line without a newline ends at the file's size.
    end = std::min(file.find('\n', start), file.size());
    if (auto value = lineValue(std::string_view(file).substr(start, end - start), "XDG_PICTURES_DIR")) {
      // The last well-formed line wins, and a malformed one after it doesn't undo it.
      found = std::move(value);
    }
  }
  return found ? *found : AppInfo::homeDirectory() / "Pictures";
}

}  // namespace brindlet::UserFolders
