// Send Feedback as the running application offers it: the note posted to a local peer through
// the program's own HTTP client, and each answer shown on the sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/app_fixture.h"
#include "gui/extras/feedback_view.h"
#include "gui/gui_application.h"
#include "gui/scenes/brindlet_app.h"
#include "http/http_transport.h"
#include "support/local_http_server.h"

namespace brindlet {
namespace {

// The program loads its HTTP module beside it on the first request; the test has it linked in,
// where the program finds it first.
void* volatile linkedHttpModule = reinterpret_cast<void*>(&brindlet_http_transport);

// The sheet is a top-level window opened by the scenes, so the test holds no pointer to it and has
// to search. A hidden sheet doesn't count, and null means none is showing yet, which lets a wait
// poll this.
FeedbackView* openSheet() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* sheet = qobject_cast<FeedbackView*>(window); sheet != nullptr && sheet->isVisible()) return sheet;
  }
  return nullptr;
}

class FeedbackScene : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  FeedbackScene() {
    // Every post is recorded before its answer is chosen, so notes answered with 429 or 500 count
    // as received too. The recording is done under the lock because the test's thread reads the
    // same vectors.
    server.routes().Post("/notes", [this](const httplib::Request& request, httplib::Response& response) {
      const std::lock_guard held(lock);
      bodies.push_back(request.body);
      contentTypes.push_back(request.get_header_value("Content-Type"));
      response.status = status;
    });
    server.start();
    defaults->set("hasOnboarded", Value(true));
    defaults->set("FeedbackURL", Value(server.url("/notes")));
  }

  // Writes the note and presses Send; true once the sheet has stopped sending.
  bool send(FeedbackView& sheet, const QString& note) {
    sheet.findChild<QPlainTextEdit*>(QStringLiteral("message"))->setPlainText(note);
    sheet.findChild<QPushButton*>(QStringLiteral("send"))->click();
    // The label is the only sign of progress watched here, so the click has to show it before
    // returning; otherwise the wait would end at once, with no answer in yet. True says only that
    // an answer came, not that it was a good one.
    return until([&] { return !sheet.findChild<QLabel*>(QStringLiteral("sending"))->isVisible(); });
  }
  // Takes the lock itself, and a std::mutex can't be taken twice by one thread, so call this only
  // while not holding it.
  std::size_t received() {
    const std::lock_guard held(lock);
    return bodies.size();
  }
  // Text left in a hidden label doesn't count: an empty string means no error is on screen.
  static QString error(FeedbackView& sheet) {
    auto* label = sheet.findChild<QLabel*>(QStringLiteral("error"));
    return label->isVisible() ? label->text() : QString();
  }

  std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(support / "defaults.json");
  testing::LocalHttpServer server;
  std::mutex lock;
  std::vector<std::string> bodies;
  std::vector<std::string> contentTypes;
  // Set by the test before each send and read by the server's handler, hence atomic.
  std::atomic<int> status{200};
};

TEST_F(FeedbackScene, TheNoteIsPostedAndEachAnswerShows) {
  ASSERT_NE(linkedHttpModule, nullptr);
  AppModel& app = start();
  BrindletApp scenes(app, defaults, serviceThread());
  // Only the editor's flag is set; the scenes answer it by opening the sheet, which may take some
  // turns of the event loop, so the test waits.
  app.editor().setShowFeedback(true);
  ASSERT_TRUE(until([] { return openSheet() != nullptr; }));
  FeedbackView& sheet = *openSheet();

  status = 429;
  ASSERT_TRUE(send(sheet, QStringLiteral("Too many")));
  EXPECT_EQ(error(sheet), QStringLiteral("That's a few in a row. Try again in ten minutes."));

  status = 500;
  ASSERT_TRUE(send(sheet, QStringLiteral("Broken")));
  // Only the beginning is compared, as the rest of the sentence depends on whether there is a
  // support address to offer.
  EXPECT_TRUE(error(sheet).startsWith(QStringLiteral("Couldn't send it. Check you're online"))) << error(sheet).toStdString();

  status = 200;
  // The spaces in front and the newline at the end must be gone from the posted message, checked
  // below.
  ASSERT_TRUE(send(sheet, QStringLiteral("  A good idea\n")));
  EXPECT_EQ(sheet.findChild<QStackedWidget*>()->currentIndex(), 1);
  EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("thanks"))->text(),
            QStringLiteral("It's been sent, and it will be read."));
  EXPECT_FALSE(sheet.findChild<QLabel*>(QStringLiteral("thanksMark"))->pixmap().isNull());

  // One post for each send, refused ones included, so the accepted note is at index 2. Stopping
  // here on another count keeps the indexing below in range.
  ASSERT_EQ(received(), 3U);
  // Held until the test ends, so the count above had to be taken first.
  const std::lock_guard held(lock);
  EXPECT_EQ(contentTypes[2], "application/json");
  const auto posted = nlohmann::json::parse(bodies[2]);
  // No kind was chosen and no email typed: the kind falls back to an idea, and the email key is
  // left out rather than sent empty.
  EXPECT_EQ(posted["kind"], "idea");
  EXPECT_EQ(posted["message"], "A good idea");
  EXPECT_FALSE(posted.contains("email"));
}

}  // namespace
}  // namespace brindlet
