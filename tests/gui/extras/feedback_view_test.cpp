// The Send Feedback sheet on screen: problems and outcomes in red, the thank-you page, and a
// copy without an address that can't send.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "gui/assistive_toggle.h"
#include "gui/extras/feedback_view.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

// A sheet whose send function posts nothing: it keeps the draft and the callback, so a test can
// look at the sheet while it is sending and then pick the answer by calling pending. The function
// captures this object's address, so the object must stay where it was made.
struct FeedbackSheet {
  explicit FeedbackSheet(std::optional<std::string> endpoint, std::optional<std::string> support = std::nullopt)
      : view({.endpoint = std::move(endpoint),
              .supportEmail = std::move(support),
              .appDescription = "Brindlet development",
              .systemDescription = "Debian (x86_64)",
              .send = [this](FeedbackDraft draft, std::string, std::function<void(FeedbackResult)> done) {
                sent.push_back(draft);
                // Holds one callback at a time; a second send replaces it, so answer each send
                // before pressing again.
                pending = std::move(done);
              }}) {
    view.show();
  }
  QString error() {
    auto* label = view.findChild<QLabel*>(QStringLiteral("error"));
    return label->isVisible() ? label->text() : QString();
  }
  // Sends real mouse events to the middle of the button, so the button has to be on the sheet
  // under that object name.
  void press(const char* name) { QTest::mouseClick(view.findChild<QAbstractButton*>(QString::fromUtf8(name)), Qt::LeftButton); }

  // These two are declared before the view, so they exist before it can call the send function and
  // outlive it on the way out.
  std::vector<FeedbackDraft> sent;
  std::function<void(FeedbackResult)> pending;
  FeedbackView view;
};

// One sheet goes through the whole story, each step starting from the state the last one left: an
// empty note, a send under way, two failures, then success.
TEST(FeedbackView, SaysWhatIsWrongAndHowTheSendWent) {
  testing::ensureGuiApplication();
  FeedbackSheet s("https://example.org/feedback", "help@example.org");
  s.press("send");
  EXPECT_EQ(s.error(), QStringLiteral("Write a few words first."));
  // The empty note is stopped before the send function is reached, so there is no callback to
  // answer yet.
  EXPECT_TRUE(s.sent.empty());
  s.view.findChild<QPlainTextEdit*>(QStringLiteral("message"))->setPlainText(QStringLiteral("It broke"));
  testing::toggleAsAScreenReaderDoes(*s.view.findChild<QAbstractButton*>(QStringLiteral("kind.problem")));
  // The prompt follows the kind even though the field already holds text and isn't showing it.
  EXPECT_EQ(s.view.findChild<QPlainTextEdit*>(QStringLiteral("message"))->placeholderText(),
            QStringLiteral("What happened, and what did you expect?"));
  s.press("send");
  ASSERT_EQ(s.sent.size(), 1U);
  EXPECT_EQ(s.sent[0].kind, FeedbackDraft::Kind::problem);
  // Nothing has called pending yet, so the sheet is still waiting: the label shows and Send is
  // off, which prevents a second post of the same note.
  EXPECT_TRUE(s.view.findChild<QLabel*>(QStringLiteral("sending"))->isVisible());
  EXPECT_FALSE(s.view.findChild<QAbstractButton*>(QStringLiteral("send"))->isEnabled());
  s.pending(FeedbackResult::rateLimited);
  EXPECT_EQ(s.error(), QStringLiteral("That's a few in a row. Try again in ten minutes."));
  s.press("send");
  // Pressing Send again clears the old error straight away, before the new answer arrives.
  EXPECT_EQ(s.error(), QString());
  s.pending(FeedbackResult::failed);
  EXPECT_EQ(s.error(), QStringLiteral("Couldn't send it. Check you're online, or email help@example.org."));
  // The spaces around the address are deliberate: the thank-you line must show it without them.
  s.view.findChild<QLineEdit*>(QStringLiteral("email"))->setText(QStringLiteral(" ann@example.de "));
  s.press("send");
  s.pending(FeedbackResult::sent);
  EXPECT_EQ(s.view.findChild<QLabel*>(QStringLiteral("thanks"))->text(),
            QStringLiteral("It's been sent. If it needs a reply, it will come to ann@example.de."));
}

TEST(FeedbackView, ItsHeadingIsTwoLines3PixelsApart) {
  testing::ensureGuiApplication();
  FeedbackSheet s("https://example.org/feedback");
  const auto* title = s.view.findChild<QLabel*>(QStringLiteral("sheet-title"));
  const auto* subtitle = s.view.findChild<QLabel*>(QStringLiteral("sheet-subtitle"));
  ASSERT_TRUE(title != nullptr && subtitle != nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Send Feedback"));
  // Both points are mapped into the sheet's coordinates, so the labels needn't share a parent. The
  // title's top plus its height is the row just below it: a title at 20 that is 22 high ends at
  // 42, so the subtitle must start at 45. The gap is between the labels' boxes, not their letters.
  EXPECT_EQ(subtitle->mapTo(&s.view, QPoint()).y() - title->mapTo(&s.view, QPoint(0, title->height())).y(), 3);
}

TEST(FeedbackView, WithoutAnAddressItCantSend) {
  testing::ensureGuiApplication();
  // No endpoint, but a support address: Send is off from the start, and the notice offers that
  // address instead.
  FeedbackSheet s(std::nullopt, "help@example.org");
  EXPECT_FALSE(s.view.findChild<QAbstractButton*>(QStringLiteral("send"))->isEnabled());
  EXPECT_EQ(s.view.findChild<QLabel*>(QStringLiteral("notConnected"))->text(),
            QStringLiteral("\u26A0 This copy of Brindlet isn't connected to anywhere to send feedback yet. You can write to "
                           "help@example.org instead."));
}

}  // namespace
}  // namespace brindlet
