#pragma once
// The person's macros kept in memory between readings, for a process that answers questions
// about them over time: what it gives is what MacroStore::loadAll would give now, but only the
// files said to have changed are read again.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stores/macro_store.h"

namespace brindlet {

class MacroCache {
 public:
  using Macros = std::shared_ptr<const std::vector<Macro>>;
  // The names of the folder's items changed since the last refresh; nothing when that is not
  // known, and then every file is read again.
  using Changes = std::optional<std::set<std::string>>;

  explicit MacroCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Brings the list up to date: on the first call, or without a list of changes, every file is
  // read; otherwise only the files named.
  void refresh(const Changes& changes);
  // The macros as of the last refresh, sorted as loadAll sorts them; shared, never changed.
  const Macros& macros() const { return macros_; }

 private:
  void readEverything();
  void readAgain(const std::string& name);

  std::filesystem::path directory_;
  std::map<std::string, MacroStore::FileReading> readings_;  // by file name
  Macros macros_ = std::make_shared<const std::vector<Macro>>();
  bool read_ = false;
};

}  // namespace brindlet
