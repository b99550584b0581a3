#pragma once
// Shows a place in the person's file manager: the desktop's FileManager1 service on the session
// bus is asked without waiting (ShowFolders opens a folder, ShowItems selects a file in its
// folder); where none answers, or there is no session bus, the folder is opened as the desktop
// opens folders.
#include <filesystem>

namespace brindlet {

void showInFileManager(const std::filesystem::path& folder);
void revealInFileManager(const std::filesystem::path& file);

}  // namespace brindlet
