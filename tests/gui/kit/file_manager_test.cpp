// Showing folders and files in the file manager: asked over the session bus, and opened as the
// desktop opens folders where no file manager answers there.
#include "gui/kit/file_manager.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "gui/gui_application.h"
#include "gui/session_bus_delivery.h"

namespace brindlet {
namespace {

// The desktop's file manager as the session bus offers it, recording what it is asked.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  FakeFileManager() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots);
    registered = bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
  }
  ~FakeFileManager() override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
  }

  bool registered = false;
  std::vector<std::string> calls;

 public Q_SLOTS:
  void ShowFolders(const QStringList& uris, const QString&) { record("ShowFolders", uris); }
  void ShowItems(const QStringList& uris, const QString&) { record("ShowItems", uris); }

 private:
  void record(const std::string& method, const QStringList& uris) {
    calls.push_back(method + " " + uris.join(QLatin1Char(' ')).toStdString());
  }
};

// Records the places handed to the desktop's default handler.
class OpenedPlaces : public QObject {
  Q_OBJECT

 public:
  OpenedPlaces() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~OpenedPlaces() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  std::vector<std::string> places;

 public Q_SLOTS:
  void open(const QUrl& url) { places.push_back(url.toString().toStdString()); }
};

class FileManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
};

// One test: the tests run side by side on one session bus, and the stand-in's name would reach
// another test's process.
TEST_F(FileManagerTest, AskedOnTheBusWhereAFileManagerAnswersElseTheFolderIsOpened) {
  OpenedPlaces opened;
  showInFileManager("/tmp/Plugins");
  revealInFileManager("/tmp/Macros/A1.json");
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.places.size() == 2; }));
  EXPECT_EQ(opened.places, (std::vector<std::string>{"file:///tmp/Plugins", "file:///tmp/Macros"}));

  opened.places.clear();
  FakeFileManager manager;
  ASSERT_TRUE(manager.registered);
  showInFileManager("/tmp/Brindlet Plugins");
  revealInFileManager("/tmp/Macros/A1.json");
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager.calls.size() == 2; }));
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"ShowFolders file:///tmp/Brindlet%20Plugins",
                                                     "ShowItems file:///tmp/Macros/A1.json"}));
  testing::deliverSessionBus();  // the file manager's answers
  EXPECT_TRUE(opened.places.empty());
}

}  // namespace
}  // namespace brindlet

#include "file_manager_test.moc"
