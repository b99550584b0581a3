// Quitting the running application while steps wait for their dialogs: Qt's own quit, in Qt's
// own event loop, over the application object with the real dialogs and engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "actions/system_items.h"
#include "app/app_fixture.h"
#include "app/macro_with.h"
#include "gui/dialogs/orderly_quit.h"
#include "gui/dialogs/qt_dialogs.h"
#include "gui/gui_application.h"
#include "stores/activity_log.h"
#include "templates/macro_building.h"

namespace brindlet {
namespace {

using MacroBuilding::step;
using testing::macroWith;

class QuitWithDialogsUp : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  QuitWithDialogsUp() {
    catalogue = [this] {
      auto system = std::make_shared<SystemServices>();
      system->dialogs = std::make_shared<QtDialogs>(mainThread());
      return SystemItems::withSystem(system);
    };
  }

  // The dialogs the steps have opened so far.
  static std::vector<QDialog*> shownDialogs() {
    std::vector<QDialog*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) {
        shown.push_back(dialog);
      }
    }
    return shown;
  }
};

// An alert with two buttons has no answer that stands for closing it, so it refuses Qt's request
// to close every window, which would leave the quit undone: the quit closes it first. Each step
// ends cancelled with the quit's sentence, and the event loop ends.
TEST_F(QuitWithDialogsUp, TheQuitClosesEveryStepsDialogRecordsItsRunCancelledAndEnds) {
  const std::vector<Macro> macros = {
      macroWith("Two buttons", {step("alert", "alert1", {{"title", Value("Go on?")}, {"buttons", Value("OK, Cancel")}})}),
      macroWith("One button", {step("alert", "alert1", {{"buttons", Value("OK")}})}),
      macroWith("Asks", {step("askForText", "ask1", {{"title", Value("Who's there?")}})})};
  saveInOrder(macros);
  AppModel& app = start();
  OrderlyQuit quit([&app] { app.prepareToQuit(); });
  for (const Macro& macro : macros) app.run(macro.id);
  ASSERT_TRUE(until([] { return shownDialogs().size() == 3; }));
  std::vector<QPointer<QDialog>> dialogs;
  for (QDialog* dialog : shownDialogs()) dialogs.emplace_back(dialog);

  // The quit as the tray's Quit and the signals ask for it, from inside the event loop; a quit
  // refused would leave the loop running until the test gives up on it.
  QTimer::singleShot(0, [] { QApplication::quit(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0) << "the quit didn't end the event loop";

  for (const QPointer<QDialog>& dialog : dialogs) EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  for (const Macro& macro : macros) {
    SCOPED_TRACE(macro.name);
    const std::optional<RunRecord> run = app.lastRun(macro.id);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->status, RunStatus::cancelled);
    EXPECT_EQ(run->error, "Brindlet quit before the macro finished.");
    ASSERT_EQ(run->steps.size(), 1u);
    EXPECT_EQ(run->steps[0].status, RunStatus::cancelled);
  }
  const std::vector<ActivityLog::Entry> logged = ActivityLog::load(files().activity).entries();
  EXPECT_EQ(logged.size(), macros.size());
}

// A sheet of the person's own, such as the review of an agent's offer, answers a rejection with
// "no": the quit closes only the steps' dialogs, and the offer still waits after it.
TEST_F(QuitWithDialogsUp, TheQuitLeavesThePersonsOwnSheetUnanswered) {
  // As the review sheet is: closed with its window, it answers nothing.
  struct Sheet : QDialog {
    int rejections = 0;
    void reject() override {
      ++rejections;
      QDialog::reject();
    }
    void closeEvent(QCloseEvent* event) override { QWidget::closeEvent(event); }
  };
  const Macro macro = macroWith("Two buttons", {step("alert", "alert1", {{"buttons", Value("OK, Cancel")}})});
  saveInOrder({macro});
  AppModel& app = start();
  OrderlyQuit quit([&app] { app.prepareToQuit(); });
  QWidget window;
  window.show();
  auto* sheet = new Sheet;
  sheet->setParent(&window, Qt::Sheet);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->open();
  app.run(macro.id);
  ASSERT_TRUE(until([] { return shownDialogs().size() == 2; }));

  QTimer::singleShot(0, [] { QApplication::quit(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0) << "the quit didn't end the event loop";

  EXPECT_EQ(sheet->rejections, 0);
  const std::optional<RunRecord> run = app.lastRun(macro.id);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status, RunStatus::cancelled);
}

}  // namespace
}  // namespace brindlet
