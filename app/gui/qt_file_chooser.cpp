/*
 * Asks for files and folders with modal Qt dialogs that start in the home folder. Each request
 * sets up its own dialog and hands it to one helper, which turns the outcome into a path, or
 * nothing when the person cancels.
 */
#include "qt_file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QStringList>

namespace brindlet {

namespace {

std::optional<std::filesystem::path> chosen(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return std::filesystem::path(files.front().toStdString());
}

// Qt's dialogs choose either files or folders: this one takes the selected item of either
// kind when the person confirms, while a double click still opens a folder.
class FileOrFolderDialog final : public QFileDialog {
 public:
  FileOrFolderDialog() : QFileDialog(nullptr, QString(), QDir::homePath()) {
    // With Qt's own dialog the choice follows accept() below; a desktop's native dialog has its
    // own rules for what may be chosen.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
  }

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && QFileInfo::exists(files.front())) {
      // Skips QFileDialog's own accept(), which in this file mode would enter a selected folder
      // instead of returning it.
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

std::optional<std::filesystem::path> QtFileChooser::fileToImport(const std::string& message) {
  QFileDialog dialog(nullptr, QString::fromStdString(message), QDir::homePath());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Macros (*.brindlet *.json)"), QStringLiteral("All files (*)")});
  return chosen(dialog);
}

std::optional<std::filesystem::path> QtFileChooser::placeToExport(const std::string& suggestedName) {
  QFileDialog dialog(nullptr, QString(), QDir::homePath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Lets the person type a name that doesn't exist yet, which ExistingFile would refuse.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(QString::fromStdString(suggestedName));
  return chosen(dialog);
}

std::optional<std::filesystem::path> QtFileChooser::fileOrFolder() {
  FileOrFolderDialog dialog;
  return chosen(dialog);
}

}  // namespace brindlet
