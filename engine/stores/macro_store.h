#pragma once
// The person's macros on disk: one JSON file per macro in the macros folder, named by the
// macro's id. Read whole at start; one file written when a macro changed and removed when it
// was deleted. Used from one thread (the application's), or read by the command line.
//
// Files are read whatever their names, so a file written by hand or by an agent (another name,
// a lower-case id, no id at all) still loads. The store remembers which file each macro came
// from: saving writes the macro's own file and then removes that one, and deleting removes
// both, so such a macro is neither doubled by a save nor brought back after a delete.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/uuid.h"
#include "model/macro.h"

namespace brindlet {

class MacroStore {
 public:
  struct Loaded {
    std::vector<Macro> macros;        // sorted by name as the person expects, ties in file order
    std::vector<std::string> errors;  // "file name: description", one per file left out
  };

  explicit MacroStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

  const std::filesystem::path& directory() const { return directory_; }
  // Whether anything is at the folder's path (false on the very first start).
  bool exists() const;
  // Every macro of the ".json" files in the folder. When two files hold one id, the one named
  // by that id is kept (else the first) and the other is reported.
  Loaded loadAll();
  // Writes the macro's file ("<ID>.json", atomically). Throws BrindletError.
  void save(const Macro& macro);
  // Removes the macro's file and the file it was loaded from; no file is no error. Throws
  // BrindletError.
  void remove(const Uuid& macroID);

 private:
  std::filesystem::path fileOf(const Uuid& macroID) const;

  std::filesystem::path directory_;
  // The file each loaded macro came from, where that is not its own file.
  std::map<Uuid, std::filesystem::path> sources_;
};

}  // namespace brindlet
