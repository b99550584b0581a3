/*
 * Chains two steps: a job for the saver that makes the folder, and a completion that passes its
 * path on.
 */
#include "core/made_folder.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <system_error>

namespace brindlet {

void whenFolderMade(FileSaver& saver, std::filesystem::path folder,
                    std::function<void(const std::filesystem::path&)> then) {
  saver.run(
      [folder] {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
      },
      [folder, then = std::move(then)](const std::optional<std::string>&) {
        // Queued on the application object, so `then` runs from that object's event loop,
        // whichever thread the completion is called on.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [folder, then] { then(folder); }, Qt::QueuedConnection);
      });
}

}  // namespace brindlet
