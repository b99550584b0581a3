/*
 * Keeps one reading for each macro file, by file name, and builds the macro list from all of them
 * on each refresh that may have changed something. The first refresh, or one without a list of
 * changes, reads the whole folder; later ones replace or drop only the named readings.
 */
#include "stores/macro_cache.h"

#include <system_error>

namespace brindlet {

namespace fs = std::filesystem;

void MacroCache::refresh(const Changes& changes) {
  if (read_ && changes && changes->empty()) return;
  if (!read_ || !changes) {
    readEverything();
  } else {
    for (const std::string& name : *changes) readAgain(name);
  }
  read_ = true;
  std::vector<MacroStore::FileReading*> readings;
  for (auto& [name, reading] : readings_) readings.push_back(&reading);
  // A new vector is made rather than the old one altered, so whoever still holds the earlier list
  // keeps it intact.
  macros_ = std::make_shared<const std::vector<Macro>>(
      MacroStore::chosen(readings, MacroStore::Readings::kept, nullptr).macros);
}

void MacroCache::readEverything() {
  readings_.clear();
  for (MacroStore::FileReading& reading : MacroStore::readEach(MacroStore::macroFiles(directory_))) {
    std::string name = reading.file.filename().string();
    readings_.insert_or_assign(std::move(name), std::move(reading));
  }
}

void MacroCache::readAgain(const std::string& name) {
  const fs::path file = directory_ / name;
  if (!MacroStore::isMacroFile(file)) return;
  std::error_code error;
  // The link itself is looked at, not its target: a link whose target is gone still counts as
  // present and is read. Only an item that is really gone loses its reading.
  if (fs::symlink_status(file, error).type() == fs::file_type::not_found) {
    readings_.erase(name);
  } else {
    readings_.insert_or_assign(name, MacroStore::read(file));
  }
}

}  // namespace brindlet
