#pragma once
// The freedesktop Trash in the person's data folder ($XDG_DATA_HOME/Trash): a trashed item
// goes to files/ under a name no other trashed item has, with a .trashinfo file in info/ that
// says where it came from and when it was trashed, so that file managers can put it back.
#include <filesystem>

namespace brindlet::Trash {

// The Trash folder itself.
std::filesystem::path folder();

// Moves the item into the Trash and gives where it went. Throws BrindletError with the file
// system's reason (also when the item is on another file system than the Trash).
std::filesystem::path move(const std::filesystem::path& item);

}  // namespace brindlet::Trash
