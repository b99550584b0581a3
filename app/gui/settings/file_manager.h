#pragma once
// Shows a folder in the person's file manager: asked over the session bus
// (org.freedesktop.FileManager1 ShowFolders), without waiting; where no file manager answers
// there, the folder is opened as the desktop opens folders.
#include <filesystem>

namespace brindlet {

void showInFileManager(const std::filesystem::path& folder);

}  // namespace brindlet
