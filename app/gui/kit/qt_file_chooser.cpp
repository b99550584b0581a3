#include "gui/kit/qt_file_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

namespace brindlet {

namespace {

// Opens the dialog as a sheet of its window; the answer hears the first selected file once the
// person accepts, nothing when they cancel, and the dialog goes once it has answered.
void openAsSheet(QFileDialog* dialog, FileChooser::Answer answer) {
  dialog->setWindowModality(Qt::WindowModal);
  // Qt's own dialog (not a desktop's, through a platform theme) gives its dates a column too
  // narrow for them, so each was cut short in the middle.
  if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    constexpr int dateColumn = 3;
    details->header()->setSectionResizeMode(dateColumn, QHeaderView::ResizeToContents);
  }
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
    std::optional<std::filesystem::path> chosen;
    const QStringList files = dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty()) chosen = std::filesystem::path(files.front().toStdString());
    dialog->deleteLater();
    answer(std::move(chosen));
  });
  dialog->open();
}

// Qt's dialogs choose either files or folders: this one takes the selected item of either
// kind when the person confirms, while a double click still opens a folder.
class FileOrFolderDialog final : public QFileDialog {
 public:
  FileOrFolderDialog(QWidget* parent, const QString& folder)
      : QFileDialog(parent, QStringLiteral("Choose a File or Folder"), folder) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    // "Open" would say the choice opens something.
    setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
  }

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && QFileInfo::exists(files.front())) {
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

QWidget* choiceParent(const std::function<QWidget*()>& window) {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return window ? window() : nullptr;
}

void QtFileChooser::fileToImport(const std::string& message, Answer answer) {
  using Kind = ChoiceFolders::Kind;
  auto* dialog = new QFileDialog(choiceParent(window_), QString::fromStdString(message), folders_.startFor(Kind::macro));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({QStringLiteral("Macros (*.brindlet *.json)"), QStringLiteral("All files (*)")});
  openAsSheet(dialog, folders_.remembering(Kind::macro, std::move(answer)));
}

void QtFileChooser::placeToExport(const std::string& suggestedName, Answer answer) {
  using Kind = ChoiceFolders::Kind;
  auto* dialog = new QFileDialog(choiceParent(window_), QString(), folders_.startFor(Kind::macro));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters({QStringLiteral("Macros (*.brindlet)")});
  dialog->setDefaultSuffix(QStringLiteral("brindlet"));
  dialog->selectFile(QString::fromStdString(suggestedName));
  openAsSheet(dialog, folders_.remembering(Kind::macro, std::move(answer)));
}

void QtFileChooser::fileOrFolder(Answer answer) {
  using Kind = ChoiceFolders::Kind;
  openAsSheet(new FileOrFolderDialog(choiceParent(window_), folders_.startFor(Kind::setting)),
              folders_.remembering(Kind::setting, std::move(answer)));
}

}  // namespace brindlet
