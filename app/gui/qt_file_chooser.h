#pragma once
// The file choices asked with Qt's file dialogs.
#include "core/file_chooser.h"

namespace brindlet {

class QtFileChooser final : public FileChooser {
 public:
  std::optional<std::filesystem::path> fileToImport(const std::string& message) override;
  std::optional<std::filesystem::path> placeToExport(const std::string& suggestedName) override;
  std::optional<std::filesystem::path> fileOrFolder() override;
};

}  // namespace brindlet
