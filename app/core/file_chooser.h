#pragma once
// Asks the person for a file to open or a place to save. The windows provide the real one;
// without one, nothing is asked and nothing happens. Every question returns at once: the
// choice comes later, on the main thread, to the answer handed in (nothing when cancelled),
// and never once the window it was asked over is gone.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace brindlet {

class FileChooser {
 public:
  using Answer = std::function<void(std::optional<std::filesystem::path>)>;

  virtual ~FileChooser() = default;
  // A macro file to import, with the message shown above the choice.
  virtual void fileToImport(const std::string& message, Answer answer) = 0;
  // Where to save an exported macro, starting from the suggested file name.
  virtual void placeToExport(const std::string& suggestedName, Answer answer) = 0;
  // A file or a folder for a file setting (folders may be made while choosing); where no
  // chooser asks, the answer is nothing at once.
  virtual void fileOrFolder(Answer answer) { answer(std::nullopt); }
};

}  // namespace brindlet
