#include "state/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "base/app_info.h"

namespace brindlet::UserFolders {

namespace fs = std::filesystem;

namespace {

fs::path configFolder() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  if (value != nullptr && value[0] == '/') return fs::path(value);
  return AppInfo::homeDirectory() / ".config";
}

// One line's value: KEY="$HOME/rest" or KEY="/absolute". Quotes are required, as the file's
// writer always puts them; escapes are backslash-character pairs.
std::optional<fs::path> lineValue(std::string_view line, std::string_view key) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  if (!line.starts_with("=\"")) return std::nullopt;
  line.remove_prefix(2);
  std::string value;
  bool closed = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      closed = true;
      break;
    }
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (!closed) return std::nullopt;
  if (value == "$HOME" || value.starts_with("$HOME/")) {
    const std::string rest = value.substr(5);
    return rest.size() <= 1 ? AppInfo::homeDirectory()
                            : AppInfo::homeDirectory() / fs::path(rest.substr(1));
  }
  if (value.starts_with('/')) return fs::path(value);
  return std::nullopt;
}

}  // namespace

fs::path pictures() {
  std::ifstream file(configFolder() / "user-dirs.dirs");
  std::optional<fs::path> found;
  for (std::string line; std::getline(file, line);) {
    if (auto value = lineValue(line, "XDG_PICTURES_DIR")) found = std::move(value);
  }
  return found ? *found : AppInfo::homeDirectory() / "Pictures";
}

}  // namespace brindlet::UserFolders
