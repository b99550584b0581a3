// The desktop's own file dialogs, asked through a stand-in of the file chooser portal on the
// test's private bus: what each question asks, the answers, a window that goes before the
// answer, and Qt's dialog where no portal answers.
#include "gui/kit/portal_file_chooser.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileDialog>
#include <QTest>
#include <QVariantMap>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "gui/desktop_portal.h"
#include "gui/file_choices.h"
#include "gui/gui_application.h"
#include "gui/session_bus_delivery.h"

namespace brindlet {
namespace {

using testing::desktopPortalName;
using testing::desktopPortalPath;

// Plays the portal's side of the conversation: the scriptable slots record each question and
// return a request path at once, and the test later calls answer to send the response as a signal
// on that path. The class info sets the interface name the slots are exported under.
class StandInFileChooser final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

 public:
  struct Question {
    QString method, parent, title;
    QVariantMap options;
    // Kept because the answer must be signalled from the same path the caller was given.
    QString requestPath;
  };

  // A connection of its own, as the portal's process would have.
  static QDBusConnection bus() {
    // Qt returns the existing connection when the name is already in use, so registering,
    // signalling and unregistering all go through one connection with one unique bus name.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in file chooser"));
  }

  StandInFileChooser() {
    // The object goes up before the name, so whoever sees the name can already call it. If the
    // object fails to register, the name is not requested, and registered stays false for the test
    // to assert on.
    registered = bus().registerObject(desktopPortalPath, this, QDBusConnection::ExportScriptableSlots) &&
                 bus().registerService(desktopPortalName);
  }
  ~StandInFileChooser() override {
    // Gives the name back so that a later test in the same process can find the bus without a
    // portal.
    bus().unregisterService(desktopPortalName);
    bus().unregisterObject(desktopPortalPath);
  }

  // Answers the latest question only, so at least one must have been asked. Code 0 carries the
  // chosen files and 1 means cancelled, with no files.
  void answer(uint code, const QStringList& uris) {
    QDBusMessage signal = QDBusMessage::createSignal(questions.back().requestPath,
                                                     QStringLiteral("org.freedesktop.portal.Request"),
                                                     QStringLiteral("Response"));
    // The argument types make up the signal's signature: an unsigned number, then a map of
    // variants. Another integer type would not match what a listener for this signal expects.
    signal << code << QVariantMap{{QStringLiteral("uris"), uris}};
    bus().send(signal);
  }

  bool registered = false;
  std::vector<Question> questions;

 public Q_SLOTS:
  Q_SCRIPTABLE QDBusObjectPath OpenFile(const QString& parent, const QString& title, const QVariantMap& options) {
    return ask(QStringLiteral("OpenFile"), parent, title, options);
  }
  Q_SCRIPTABLE QDBusObjectPath SaveFile(const QString& parent, const QString& title, const QVariantMap& options) {
    return ask(QStringLiteral("SaveFile"), parent, title, options);
  }

 private:
  QDBusObjectPath ask(const QString& method, const QString& parent, const QString& title, const QVariantMap& options) {
    // The message is there only while a D-Bus call is being handled, so ask must run from a slot.
    // A caller ":1.42" becomes "1_42", and with the token "t1" the path ends in
    // "/request/1_42/t1". The caller can work out the same path and listen on it before it asks.
    QString sender = message().service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = desktopPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                         options.value(QStringLiteral("handle_token")).toString();
    questions.push_back({method, parent, title, options, path});
    return QDBusObjectPath(path);
  }
};

// Run by ctest on a bus of their own (tests/CMakeLists.txt): no other test holds the portal's
// name meanwhile.
TEST(PortalFileChooser, ImportAndExportAskThePortalAndHearItsAnswers) {
  testing::ensureGuiApplication();
  if (!testing::onASessionBus()) GTEST_SKIP() << "no session bus";
  StandInFileChooser portal;
  ASSERT_TRUE(portal.registered);
  QWidget window;
  window.show();
  PortalFileChooser chooser([&]() -> QWidget* { return &window; });
  testing::FileChoices choices;
  const FileChooser::Answer answer = choices.answer();
  auto& answers = choices.answers;

  chooser.fileToImport("Choose a macro someone shared with you", answer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal.questions.size() == 1; }));
  // Refers into the vector, so it is read only before the next question, whose push_back may move
  // the elements.
  const StandInFileChooser::Question& open = portal.questions[0];
  EXPECT_EQ(open.method, QStringLiteral("OpenFile"));
  EXPECT_EQ(open.title, QStringLiteral("Choose a macro someone shared with you"));
  EXPECT_TRUE(open.options.value(QStringLiteral("modal")).toBool());
  EXPECT_TRUE(open.options.contains(QStringLiteral("filters")));
  EXPECT_EQ(window.findChild<QFileDialog*>(), nullptr) << "the portal asks, not Qt";
  portal.answer(0, {QStringLiteral("file:///home/pat/Shared%20Macros/shared.brindlet")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }));
  // The URI comes back as a plain path, with "%20" decoded to a space.
  EXPECT_EQ(answers[0], std::filesystem::path("/home/pat/Shared Macros/shared.brindlet"));

  chooser.placeToExport("Shared.brindlet", answer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal.questions.size() == 2; }));
  EXPECT_EQ(portal.questions[1].method, QStringLiteral("SaveFile"));
  EXPECT_EQ(portal.questions[1].options.value(QStringLiteral("current_name")).toString(),
            QStringLiteral("Shared.brindlet"));
  portal.answer(1, {});  // cancelled
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers[1], std::nullopt);

  // The window goes before the person answers: nobody hears the answer.
  auto closing = std::make_unique<QWidget>();
  closing->show();
  // The function reads closing at each call, so after the reset it returns null rather than a
  // window that is gone.
  PortalFileChooser overClosing([&]() -> QWidget* { return closing.get(); });
  window.hide();
  overClosing.fileToImport("Choose a macro someone shared with you", answer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal.questions.size() == 3; }));
  closing.reset();
  portal.answer(0, {QStringLiteral("file:///home/pat/late.brindlet")});
  // An answer that must not come can't be waited for, so the bus is delivered before counting. The
  // two answers are those of the earlier questions; a third would mean the late one was heard.
  testing::deliverSessionBus(StandInFileChooser::bus());
  EXPECT_EQ(answers.size(), 2u);
}

TEST(PortalFileChooser, WithoutAPortalQtsDialogAsks) {
  testing::ensureGuiApplication();
  if (!testing::onASessionBus()) GTEST_SKIP() << "no session bus";
  // The fallback is only tested if nobody owns the portal's name on this bus.
  ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(desktopPortalName).value());
  QWidget window;
  window.show();
  PortalFileChooser chooser([&]() -> QWidget* { return &window; });
  testing::FileChoices choices;
  chooser.placeToExport("Shared.brindlet", choices.answer());
  QFileDialog* dialog = nullptr;
  // The dialog is waited for instead of expected on return, and the predicate keeps the pointer it
  // finds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window.findChild<QFileDialog*>()) != nullptr; }));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  dialog->reject();
  // Read without a wait: the answer must have come by the time reject returns.
  ASSERT_EQ(choices.answers.size(), 1u);
  EXPECT_EQ(choices.answers[0], std::nullopt);
}

}  // namespace
}  // namespace brindlet

#include "portal_file_chooser_test.moc"
