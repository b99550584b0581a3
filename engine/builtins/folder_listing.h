#pragma once
// Which entries of a folder the List Folder step lists: filtered by kind and by a name
// pattern, optionally everything below the folder, in the order asked for. Reads the file
// system afresh on every call.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"

namespace brindlet::FolderListing {

enum class Kinds { files, folders, both };
enum class Order { name, newest, oldest };

// Exactly the raw texts "files", "folders", "both" / "name", "newest", "oldest"; else nothing.
std::optional<Kinds> kindsFromRaw(std::string_view text);
std::optional<Order> orderFromRaw(std::string_view text);

struct Item {
  std::string path;    // standardised full path
  std::string name;    // last path component
  Timestamp modified;  // the earliest time there is when it can't be read

  friend bool operator==(const Item&, const Item&) = default;
};

// The entries of `folder` (a path setting: trimmed, "~" expanded, standardised), hidden ones
// (names beginning with ".") left out. A folder is a directory itself, not a link to one; with
// `subfolders` every level below is listed too, links to folders are not followed, and
// entries that can't be reached are left out. `matching` is a comma-separated wildcard pattern
// ("*.png, *.jpg", capitals don't matter); empty keeps every name. "name" order compares whole
// paths as a file browser orders names; "newest"/"oldest" go by modification date; ties keep
// the file system's order.
// Throws BrindletError "There's no folder at <folder>", "<folder> is a file, not a folder", or
// the file system's reason when the folder itself can't be read.
std::vector<Item> items(std::string_view folder, std::string_view matching, Kinds kinds, bool subfolders,
                        Order order);

}  // namespace brindlet::FolderListing
