#pragma once
// Earlier versions of each macro, so the person can go back to one: a folder per macro (named
// by its id) in the history folder, one file per kept version, named by the time it was kept
// in whole seconds since 1970. At most one version per macro in any `spacing` seconds, never
// two equal versions in a row, at most `limit` versions. Nothing here fails to its caller.
#include <filesystem>
#include <vector>

#include "base/time.h"
#include "base/uuid.h"
#include "model/macro.h"
#include "stores/unreadable_file.h"

namespace brindlet {

class MacroHistory {
 public:
  struct Version {
    Timestamp date;  // when it was kept; its identity
    Macro macro;

    Timestamp id() const { return date; }
    friend bool operator==(const Version&, const Version&) = default;
  };

  // `unreadable` hears of a version file that keep() couldn't read and set aside
  // (JsonFile::loadOwn); may be empty.
  explicit MacroHistory(std::filesystem::path directory, UnreadableFile::Tell unreadable = {})
      : directory_(std::move(directory)), unreadable_(std::move(unreadable)) {}

  const std::filesystem::path& directory() const { return directory_; }
  // Newest first; files that are not named by a number or hold no macro are passed over.
  std::vector<Version> versions(const Uuid& macroID) const;
  // Keeps the macro as a new version when the rules allow it; true when a file was written.
  // The oldest versions beyond the limit are then removed.
  bool keep(const Macro& macro, Timestamp now) const;

  double spacing = 600;  // seconds
  int limit = 20;        // at least 1

 private:
  struct StoredVersion;
  // To change them, unusable version files are set aside first.
  std::vector<StoredVersion> stored(const Uuid& macroID, bool toChange) const;

  std::filesystem::path directory_;
  UnreadableFile::Tell unreadable_;
};

}  // namespace brindlet
