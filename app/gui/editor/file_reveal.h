#pragma once
// Shows a file in the person's file manager: the desktop's FileManager1 service selects it
// (asked on the session bus without waiting); where none answers, its folder opens.
#include <filesystem>

namespace brindlet {

void revealInFileManager(const std::filesystem::path& file);

}  // namespace brindlet
