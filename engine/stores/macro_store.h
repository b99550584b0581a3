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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/uuid.h"
#include "model/macro.h"
#include "stores/file_saver.h"

namespace brindlet {

class MacroStore {
 public:
  struct Loaded {
    std::vector<Macro> macros;        // sorted by name as the person expects, ties in file order
    std::vector<std::string> errors;  // "file name: description", one per file left out
  };
  // One file of the folder as read: its macro, or why it has none.
  struct FileReading {
    std::filesystem::path file;
    std::optional<Macro> macro;
    std::string error;
  };
  using Sources = std::map<Uuid, std::filesystem::path>;

  explicit MacroStore(std::filesystem::path directory) : directory_(std::move(directory)) {}
  // A store in memory only (a preview's): it holds these macros, in this order; its saves and
  // removals through a saver change only what it holds, and their outcomes come in the saver's
  // order.
  explicit MacroStore(std::vector<Macro> held) : held_(std::move(held)) {}

  const std::filesystem::path& directory() const { return directory_; }
  // Whether anything is at the folder's path (false on the very first start); true in memory.
  bool exists() const;
  // Every macro of the ".json" files in the folder. When two files hold one id, the one named
  // by that id is kept (else the first) and the other is reported.
  Loaded loadAll();
  // The macro of the file named by its id, when that file holds it: the one loadAll would keep
  // for that id. Reads no other file.
  std::optional<Macro> loadOwn(const Uuid& macroID) const;
  // The macros loadAll would give whose name is the text, ignoring case, in its order. Only the
  // files that could hold one are read whole (with any holding the same id as one, which decide
  // which of them is kept); the others are only glanced at for their name and id.
  std::vector<Macro> loadNamed(std::string_view name) const;

  // Whether the folder's item of that name is read as a macro file (its extension is "json").
  static bool isMacroFile(const std::filesystem::path& name);
  // The folder's macro files, by name so the order is the same on every machine; nothing when
  // the folder cannot be listed.
  static std::vector<std::filesystem::path> macroFiles(const std::filesystem::path& directory);
  static FileReading read(std::filesystem::path file);
  // Each of the files read, in their order; several at a time when there are many.
  static std::vector<FileReading> readEach(std::vector<std::filesystem::path> files);
  // What loadAll gives for these readings, in file-name order; with sources, also the file each
  // kept macro came from where that is not its own file. The kept macros are moved out of the
  // readings when they are not kept for later.
  enum class Readings { kept, spent };
  static Loaded chosen(const std::vector<FileReading*>& readings, Readings afterwards,
                       Sources* sources);
  // Writes the macro's file ("<ID>.json", atomically). Throws BrindletError.
  void save(const Macro& macro);
  // Removes the macro's file and the file it was loaded from; no file is no error. Throws
  // BrindletError.
  void remove(const Uuid& macroID);
  // The same through the saver, on its thread, after what it was asked before: `done` hears how
  // the macro's own file ended. The file a macro was loaded from goes once its own file is
  // written (and is forgotten here at once: should the write fail, it stays on disk beside it).
  void save(const Macro& macro, FileSaver& saver, FileSaver::Done done);
  void remove(const Uuid& macroID, FileSaver& saver, FileSaver::Done done);

 private:
  // A thread reads its share of a folder's files only when that share is worth its start: a
  // thread starts in some tens of microseconds, a macro file is read in about as many.
  static constexpr std::size_t filesPerThread = 32;

  std::filesystem::path fileOf(const Uuid& macroID) const;

  std::filesystem::path directory_;
  // The file each loaded macro came from, where that is not its own file.
  Sources sources_;
  std::optional<std::vector<Macro>> held_;  // a store in memory only
};

}  // namespace brindlet
