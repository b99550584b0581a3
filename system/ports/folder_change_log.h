#pragma once
// Which items of one folder changed since the caller last asked, for a process that keeps what
// it read from the folder and wants to read again only what changed. Asked on demand, never
// waited on: nothing runs between two questions.
#include <optional>
#include <set>
#include <string>

namespace brindlet {

class FolderChangeLog {
 public:
  virtual ~FolderChangeLog() = default;

  // The names of the folder's items made, changed, moved or removed since the last call (none:
  // nothing changed); nothing when that isn't known (the first call, a folder that wasn't
  // there or was replaced, more changes than were kept), when the caller must read it all.
  virtual std::optional<std::set<std::string>> takeChanges() = 0;
};

}  // namespace brindlet
