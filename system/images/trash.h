#pragma once
// The freedesktop Trash: the one in the person's data folder ($XDG_DATA_HOME/Trash), or, for an
// item on another mount, that mount's own. A trashed item goes to files/ under a name no other
// trashed item has, with a .trashinfo file in info/ that says where it came from and when it was
// trashed, so that file managers can put it back. The item's place is where it really is, its
// folders' symbolic links resolved.
#include <filesystem>

namespace brindlet::Trash {

// The person's own Trash folder (the home Trash).
std::filesystem::path folder();

// Moves the item into the Trash of its mount and gives where it went. Throws BrindletError with
// the file system's reason.
std::filesystem::path move(const std::filesystem::path& item);

}  // namespace brindlet::Trash
