#pragma once
// The person's named folders as xdg-user-dirs records them ($XDG_CONFIG_HOME/user-dirs.dirs).
#include <filesystem>

namespace brindlet::UserFolders {

// XDG_PICTURES_DIR from user-dirs.dirs ("$HOME/…" or an absolute path); ~/Pictures when the file
// or the line is missing or unreadable.
std::filesystem::path pictures();

}  // namespace brindlet::UserFolders
