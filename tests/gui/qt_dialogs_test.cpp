// The application's dialogs on Qt's offscreen platform: a step asks from the services' thread,
// the dialog opens without a loop of its own, and the test answers it the way a person would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/brindlet_error.h"
#include "core/main_thread_executor.h"
#include "gui/dialogs/qt_dialogs.h"
#include "gui_application.h"
#include "gui/shown_text.h"
#include "logic/known_values.h"

namespace brindlet {
namespace {

// An alert or a prompt of a run; the awaitables are named before they are awaited (g++ 12 destroys
// temporaries of a co_await expression twice).
asio::awaitable<std::string> askedByAStep(QtDialogs& dialogs, bool prompt, CancellationToken run) {
  const std::string title = "Go on?", message, initial;
  if (!prompt) {
    asio::awaitable<std::string> asking = dialogs.alert(title, message, {"OK"}, run);
    std::string button = co_await std::move(asking);
    co_return button;
  }
  asio::awaitable<std::optional<std::string>> asking = dialogs.prompt(title, message, initial, run);
  std::optional<std::string> text = co_await std::move(asking);
  co_return text.value_or("");
}

class QtDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  QtDialogsTest() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
  ~QtDialogsTest() override {
    work_.reset();
    io_.stop();
    thread_.join();
  }

  // Asks on the services' thread, as a step does; the answer comes once the dialog is answered.
  template <class T>
  std::future<T> ask(std::function<asio::awaitable<T>(QtDialogs&)> asking) {
    auto answer = std::make_shared<std::promise<T>>();
    std::future<T> future = answer->get_future();
    asio::co_spawn(io_, asking(dialogs_), [answer](std::exception_ptr error, T value) {
      if (error) return answer->set_exception(error);
      answer->set_value(std::move(value));
    });
    return future;
  }

  // The dialog shown, once the main thread has opened it. This test's own waits keep turning the
  // main thread's loop: a dialog in a loop of its own would never be found.
  static QDialog* shown() {
    QDialog* found = nullptr;
    std::ignore = QTest::qWaitFor([&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) found = dialog;
      }
      return found != nullptr;
    });
    return found;
  }

  template <class T>
  static bool answered(const std::future<T>& future) {
    return QTest::qWaitFor([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  QtDialogs dialogs_{MainThreadExecutor(QCoreApplication::instance(), io_)};
};

TEST_F(QtDialogsTest, AnAlertHasTheStepsButtonsTheFirstTheDefault) {
  const std::vector<std::string> buttons = KnownValues::list("Yes, No,  Maybe ,");
  auto answer = ask<std::string>([&](QtDialogs& dialogs) { return dialogs.alert("Go on?", "It takes a while", buttons, {}); });
  auto* box = qobject_cast<QMessageBox*>(shown());
  ASSERT_NE(box, nullptr);
  std::vector<std::string> texts;
  for (QAbstractButton* button : box->buttons()) texts.push_back(button->text().toStdString());
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_EQ(box->defaultButton()->text(), "Yes");
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == "No") button->click();
  }
  ASSERT_TRUE(answered(answer));
  EXPECT_EQ(answer.get(), "No");
}

TEST_F(QtDialogsTest, APromptGivesTheFieldForOKAndNothingForCancel) {
  auto typed = ask<std::optional<std::string>>(
      [](QtDialogs& dialogs) { return dialogs.prompt("Name", "Who's there?", "initial", {}); });
  QDialog* dialog = shown();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>()->setText("typed");
  dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_TRUE(answered(typed));
  EXPECT_EQ(typed.get(), "typed");

  auto cancelled = ask<std::optional<std::string>>([](QtDialogs& dialogs) { return dialogs.prompt("", "", "kept", {}); });
  dialog = shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), "kept");
  auto* answers = dialog->findChild<QDialogButtonBox*>();
  EXPECT_EQ(answers->button(QDialogButtonBox::Ok)->text(), "OK");
  answers->button(QDialogButtonBox::Cancel)->click();
  ASSERT_TRUE(answered(cancelled));
  EXPECT_EQ(cancelled.get(), std::nullopt);
}

// What a macro's step says is shown as it is written: its title, message and buttons in an
// alert, its title and message in a prompt.
TEST_F(QtDialogsTest, StepsTextsReadBackAsTyped) {
  const std::string typed = "<b>x</b> & <a href=y>z</a>";
  auto answer = ask<std::string>([&](QtDialogs& dialogs) { return dialogs.alert(typed, typed, {typed, "OK"}, {}); });
  auto* box = qobject_cast<QMessageBox*>(shown());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(testing::shownText(*box->findChild<QLabel*>("qt_msgbox_label")).toStdString(), typed);
  EXPECT_EQ(testing::shownText(*box->findChild<QLabel*>("qt_msgbox_informativelabel")).toStdString(), typed);
  QAbstractButton* first = box->buttons().value(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(testing::accessibleName(*first).toStdString(), typed);
  first->click();
  ASSERT_TRUE(answered(answer));
  EXPECT_EQ(answer.get(), typed);

  auto entered = ask<std::optional<std::string>>([&](QtDialogs& dialogs) { return dialogs.prompt(typed, typed, "", {}); });
  QDialog* dialog = shown();
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> labels;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) labels.push_back(testing::shownText(*label).toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{typed, typed}));
  dialog->reject();
  ASSERT_TRUE(answered(entered));
}

TEST_F(QtDialogsTest, ARunStoppedWhileItsDialogIsShownClosesIt) {
  for (const bool prompt : {false, true}) {
    SCOPED_TRACE(prompt ? "prompt" : "alert");
    CancellationSource run;
    auto answer =
        ask<std::string>([&](QtDialogs& dialogs) { return askedByAStep(dialogs, prompt, run.token()); });
    QPointer<QDialog> dialog = shown();
    ASSERT_NE(dialog, nullptr);
    run.cancel();
    ASSERT_TRUE(answered(answer));
    EXPECT_THROW(answer.get(), CancelledError);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  }
}

}  // namespace
}  // namespace brindlet
