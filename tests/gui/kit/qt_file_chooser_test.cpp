// The file dialogs: window-modal sheets over the window the person works in, open once the
// question has returned, answered when they close, and gone after.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "gui/file_choices.h"
#include "gui/gui_application.h"
#include "gui/kit/qt_file_chooser.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using Answers = std::vector<std::optional<std::filesystem::path>>;

// A file in a folder of its own, and the window the choices open over.
class QtFileChooserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
  void SetUp() override {
    std::ofstream(file) << "notes";
    window.resize(640, 480);
    window.show();
  }

  testing::TempDir folder;
  const std::filesystem::path file = folder / "notes.txt";
  QWidget window;
  QtFileChooser chooser{[this]() -> QWidget* { return &window; }};
  testing::FileChoices choices;
};

TEST_F(QtFileChooserTest, AChoiceOpensAsASheetAndIsAnsweredWhenItCloses) {
  const FileChooser::Answer answer = choices.answer();
  const Answers& answers = choices.answers;

  chooser.placeToExport("Shared.brindlet", answer);
  QPointer<QFileDialog> dialog = window.findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(answers.empty()) << "asked and returned before any answer";
  dialog->reject();
  ASSERT_EQ(answers, Answers{std::nullopt});
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));

  chooser.fileOrFolder(answer);
  dialog = window.findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  dialog->selectFile(QString::fromStdString(file.string()));
  static_cast<QDialog*>(dialog.data())->accept();  // as its Open button does
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], file);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
}

// A file setting's choice says what it chooses, and its list of details shows each date whole.
TEST_F(QtFileChooserTest, AFileOrFolderChoiceSaysSoAndShowsItsDatesWhole) {
  chooser.fileOrFolder(choices.answer());
  QPointer<QFileDialog> dialog = window.findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a File or Folder"));
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Choose"));

  dialog->setViewMode(QFileDialog::Detail);
  dialog->setDirectory(QString::fromStdString(folder.path().string()));
  auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(details, nullptr);
  auto* files = dialog->findChild<QFileSystemModel*>();
  ASSERT_NE(files, nullptr);
  QString date;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    date = files->index(QString::fromStdString(file.string()), 3).data().toString();
    return !date.isEmpty();
  }));
  const int needed = details->fontMetrics().horizontalAdvance(date);
  EXPECT_TRUE(QTest::qWaitFor([&] { return details->header()->sectionSize(3) > needed; }))
      << details->header()->sectionSize(3) << " for " << date.toStdString() << " (" << needed << ")";
  dialog->reject();
}

// A macro's choices start at home, then where a macro file was last chosen; an export lists
// macro files and ends a name typed without an ending with .brindlet.
TEST_F(QtFileChooserTest, MacroChoicesStartAtHomeThenWhereTheLastOneWasAndExportKeepsItsEnding) {
  const auto shown = [&] { return window.findChild<QFileDialog*>(); };
  const QString home = QDir(QDir::homePath()).absolutePath();
  chooser.fileToImport("Choose a macro someone shared with you", choices.answer());
  QPointer<QFileDialog> dialog = shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->directory().absolutePath(), home);
  EXPECT_EQ(dialog->nameFilters().front(), QStringLiteral("Macros (*.brindlet *.json)"));
  const std::filesystem::path shared = folder / "shared.brindlet";
  std::ofstream(shared) << "{}";
  dialog->selectFile(QString::fromStdString(shared.string()));
  static_cast<QDialog*>(dialog.data())->accept();
  ASSERT_EQ(choices.answers, Answers{shared});
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));

  chooser.placeToExport("Shared.brindlet", choices.answer());
  dialog = shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->directory().absolutePath(), QDir(QString::fromStdString(folder.path().string())).absolutePath());
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Macros (*.brindlet)")});
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("brindlet"));
  dialog->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));

  // A file setting's choice is of another kind: it still starts at home.
  chooser.fileOrFolder(choices.answer());
  dialog = shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->directory().absolutePath(), home);
  dialog->reject();
}

}  // namespace
}  // namespace brindlet
