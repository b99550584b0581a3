#pragma once
// The answers a file chooser gives, in the order given.
#include <filesystem>
#include <optional>
#include <vector>

#include "core/file_chooser.h"

namespace brindlet::testing {

struct FileChoices {
  std::vector<std::optional<std::filesystem::path>> answers;

  FileChooser::Answer answer() {
    return [this](std::optional<std::filesystem::path> chosen) { answers.push_back(std::move(chosen)); };
  }
};

}  // namespace brindlet::testing
