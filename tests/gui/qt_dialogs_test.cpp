// The application's dialogs on Qt's offscreen platform: the test answers each one the way a
// person would, from a timer that runs inside the dialog's own loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "gui/dialogs/qt_dialogs.h"
#include "gui_application.h"
#include "logic/known_values.h"

namespace brindlet {
namespace {

class QtDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // Runs `answer` on the dialog that is open once the loop has shown it.
  static void whenShown(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog != nullptr) return answer(dialog);
      ADD_FAILURE() << "no modal dialog is shown";
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<QDialog*>(window); shown != nullptr && shown->isVisible()) shown->reject();
      }
    });
  }
};

TEST_F(QtDialogsTest, AnAlertHasTheStepsButtonsTheFirstTheDefault) {
  const std::vector<std::string> buttons = KnownValues::list("Yes, No,  Maybe ,");
  std::vector<std::string> shown;
  std::string defaultButton;
  whenShown([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) shown.push_back(button->text().toStdString());
    defaultButton = box->defaultButton()->text().toStdString();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == "No") button->click();
    }
  });
  EXPECT_EQ(QtDialogs::showAlert("Go on?", "It takes a while", buttons), "No");
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(defaultButton, "Yes");
}

TEST_F(QtDialogsTest, APromptGivesTheFieldForOKAndNothingForCancel) {
  whenShown([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>()->setText("typed");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(QtDialogs::showPrompt("Name", "Who's there?", "initial"), "typed");

  std::string initial;
  std::string okText;
  whenShown([&](QWidget* dialog) {
    initial = dialog->findChild<QLineEdit*>()->text().toStdString();
    auto* answers = dialog->findChild<QDialogButtonBox*>();
    okText = answers->button(QDialogButtonBox::Ok)->text().toStdString();
    answers->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(QtDialogs::showPrompt("", "", "kept"), std::nullopt);
  EXPECT_EQ(initial, "kept");
  EXPECT_EQ(okText, "OK");
}

}  // namespace
}  // namespace brindlet
