#pragma once
// Asks the person for a file to open or a place to save. The windows provide the real one;
// without one, nothing is asked and nothing happens.
#include <filesystem>
#include <optional>
#include <string>

namespace brindlet {

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // A macro file to import, with the message shown above the choice; nothing when cancelled.
  virtual std::optional<std::filesystem::path> fileToImport(const std::string& message) = 0;
  // Where to save an exported macro, starting from the suggested file name; nothing when
  // cancelled.
  virtual std::optional<std::filesystem::path> placeToExport(const std::string& suggestedName) = 0;
  // A file or a folder for a file setting (folders may be made while choosing); nothing when
  // cancelled, and nothing where no chooser asks.
  virtual std::optional<std::filesystem::path> fileOrFolder() { return std::nullopt; }
};

}  // namespace brindlet
