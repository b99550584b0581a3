// The file dialogs: window-modal sheets over the window the person works in, open once the
// question has returned, answered when they close, and gone after.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "gui/gui_application.h"
#include "gui/kit/qt_file_chooser.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using Answers = std::vector<std::optional<std::filesystem::path>>;

TEST(QtFileChooserTest, AChoiceOpensAsASheetAndIsAnsweredWhenItCloses) {
  testing::ensureGuiApplication();
  testing::TempDir folder;
  const std::filesystem::path file = folder / "notes.txt";
  std::ofstream(file) << "notes";
  QWidget window;
  window.show();
  QtFileChooser chooser([&]() -> QWidget* { return &window; });
  Answers answers;
  const auto answer = [&](std::optional<std::filesystem::path> chosen) { answers.push_back(std::move(chosen)); };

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

}  // namespace
}  // namespace brindlet
