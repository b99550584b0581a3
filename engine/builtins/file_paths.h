#pragma once
// Path settings made usable: what the person typed, with "~" for their home folder.
#include <string>
#include <string_view>

namespace brindlet::Builtins {

// Trimmed of white space and line breaks, "~" expanded, "." parts removed, ".." parts resolved
// where they can be, doubled and trailing slashes removed. Empty text stays empty.
std::string normalizePath(std::string_view path);

// `name` inside `folder`, with one "/" between them; just the name when the folder is empty.
std::string joinedPath(std::string_view folder, std::string_view name);

// Makes the missing folders above `path`. Throws BrindletError "Couldn't make the folder “…”"
// with the file system's reason.
void createParentFolders(const std::string& path);

// The text after the last "/" (all of it when there is none).
std::string_view lastPathComponent(std::string_view path);
// What follows the last "." of a name, without the point; empty when there is none, and for a
// name that only begins or ends with a point (".profile", "notes.").
std::string_view pathExtension(std::string_view name);

}  // namespace brindlet::Builtins
