#pragma once
// A folder the person is about to be shown is made first, on the saver's thread, so the Qt
// thread touches no file: `then` hears it on the main thread once making it has been tried
// (the file manager is asked all the same when it couldn't be made).
#include <filesystem>
#include <functional>

#include "stores/file_saver.h"

namespace brindlet {

void whenFolderMade(FileSaver& saver, std::filesystem::path folder,
                    std::function<void(const std::filesystem::path&)> then);

}  // namespace brindlet
