// The Accounts page and the add-account sheet over the application object, with Stripe played
// by a fetch that accepts one key and keys kept in memory.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/app_fixture.h"
#include "gui/assistive_toggle.h"
#include "gui/brand_filled.h"
#include "gui/kit/icon_badge.h"
#include "gui/settings/account_card.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/add_account_sheet.h"
#include "gui/kit/symbol_label.h"
#include "gui/gui_application.h"
#include "gui/shown_text.h"
#include "gui/text_start.h"
#include "payment_polling/payments_monitor.h"
#include "secrets/memory_secrets.h"

namespace brindlet {
namespace {

// Drives the payment accounts page through its widgets: the sheet is opened, filled and sent, and
// the test then waits for the application's model and the page to follow. The fixture puts a
// payments monitor into the application whose requests go to a local coroutine and whose keys stay
// in memory, so this constant alone decides whether a key is accepted. Sheets, cards and questions
// appear and vanish over later turns of the event loop, hence the polling. A last test draws a
// single card without the application and measures where its texts start.
constexpr const char* acceptedKey = "rk_test_51Accepted0123";

// Takes the request by value so that it lives in the coroutine's frame. The header must be exactly
// "Bearer " and the accepted key; a missing header or another key gets 401, which the sheet
// reports as a refused key.
asio::awaitable<PaymentResponse> stripe(PaymentRequest request) {
  const auto authorization = request.headers.find("Authorization");
  if (authorization == request.headers.end() || authorization->second != std::string("Bearer ") + acceptedKey) {
    co_return PaymentResponse::json(401, "{}");
  }
  // An empty list is a valid answer: the key works and there are no payments to report.
  co_return PaymentResponse::json(200, R"({"data": []})");
}

// Each test gets a new fixture, and with it a monitor and a key store of its own, so no account
// carries over to the next test.
class AccountsPageTest : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  AccountsPageTest() {
    // Set in the constructor so that it is in place before a test calls start().
    moreServices = [](ApplicationServices& services, const ApplicationCallbacks& callbacks,
                      asio::any_io_executor executor) {
      services.payments = PaymentsMonitor::make(executor, std::nullopt, std::make_shared<MemorySecrets>(),
                                                &stripe, callbacks.paymentEvent);
    };
  }

  // Waits until the sheet exists and is visible, as it is opened without blocking the caller.
  static AddAccountSheet* openSheet(const AccountsPage& page) {
    AddAccountSheet* sheet = nullptr;
    until([&] {
      // A closed sheet waiting for its deferred deletion is still a child under the same name, and
      // findChild could return it instead of the new one. Sending these events first removes it.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return (sheet = static_cast<AddAccountSheet*>(page.findChild<QDialog*>(QStringLiteral("add-account")))) != nullptr && sheet->isVisible(); });
    return sheet;
  }

  // Searches all descendants and gives null when none has both the name and the type, which the
  // tests also use to show that a widget is absent.
  template <class T>
  static T* named(const QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
  }
};

// Every line of the sheet shows whole, whichever provider's advice it holds, and with a problem.
TEST_F(AccountsPageTest, TheSheetsHeightFollowsItsProvidersAdvice) {
  AppModel& app = start();
  AccountsPage page(app);
  page.show();
  page.connectAccount();
  AddAccountSheet* sheet = openSheet(page);
  ASSERT_NE(sheet, nullptr);
  // Gives one description per label that is cut, with the measured sizes, so an empty list means
  // that every visible text is whole and a failure says what was short.
  const auto cutLines = [sheet] {
    testing::runPostedEvents();  // the layouts settle over a few turns of the event loop, as on screen
    std::vector<std::string> cut;
    for (const QLabel* label : sheet->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      // In the sheet's coordinates, as labels may sit in nested widgets with origins of their own.
      const int bottom = label->mapTo(sheet, QPoint(0, label->height())).y();
      // A wrapped label can lie inside the sheet and still lose lines: one 32 pixels high whose
      // text needs 48 at its width is squeezed.
      const bool squeezed = label->wordWrap() && label->height() < label->heightForWidth(label->width());
      if (bottom > sheet->height() || squeezed) {
        cut.push_back(label->text().toStdString() + " (" + std::to_string(label->height()) + " of " +
                      std::to_string(label->heightForWidth(label->width())) + ", ends at " + std::to_string(bottom) +
                      " of " + std::to_string(sheet->height()) + ")");
      }
    }
    return cut;
  };
  // Stripe comes again at the end so that the way back from another provider's advice is measured
  // too.
  for (const char* provider : {"provider-stripe", "provider-polar", "provider-creem", "provider-dodo",
                               "provider-paddle", "provider-stripe"}) {
    if (auto* button = named<QPushButton>(sheet, provider)) button->click();
    EXPECT_EQ(cutLines(), std::vector<std::string>()) << provider;
  }
  named<QPushButton>(sheet, "provider-polar")->click();
  QTest::keyClicks(named<QLineEdit>(sheet, "key"), "polar_oat_0123");
  QTest::keyClick(named<QLineEdit>(sheet, "key"), Qt::Key_Return);  // "Give the account a name."
  EXPECT_TRUE(named<SymbolLabel>(sheet, "problem")->isVisible());
  EXPECT_EQ(cutLines(), std::vector<std::string>());
}

TEST_F(AccountsPageTest, AnAccountIsConnectedThroughTheSheetShownAsACardAndRemovedAfterAsking) {
  AppModel& app = start();
  AccountsPage page(app);
  page.resize(720, 600);
  page.show();
  EXPECT_TRUE(named<QWidget>(&page, "no-accounts")->isVisible());
  EXPECT_TRUE(testing::isBrandFilled(*named<QPushButton>(&page, "connect-first")));
  EXPECT_FALSE(named<QWidget>(&page, "check-now")->isVisible());
  EXPECT_FALSE(named<QWidget>(&page, "nothing-checked")->isVisible());

  page.connectAccount();
  AddAccountSheet* sheet = openSheet(page);
  ASSERT_NE(sheet, nullptr);
  auto* connectButton = named<QPushButton>(sheet, "connect");
  EXPECT_EQ(connectButton->text(), "Check and Connect");
  EXPECT_FALSE(connectButton->isEnabled());
  // Paddle is chosen on purpose: the typed key starts with "rk_test_", and the sheet must move to
  // Stripe and tick test mode by itself.
  named<QPushButton>(sheet, "provider-paddle")->click();
  QTest::keyClicks(named<QLineEdit>(sheet, "key"), acceptedKey);
  EXPECT_TRUE(named<QPushButton>(sheet, "provider-stripe")->isChecked());
  auto* testMode = named<QCheckBox>(sheet, "test-mode");
  EXPECT_TRUE(testMode->isChecked());
  // The key settles the mode, so the box can't be changed by hand.
  EXPECT_FALSE(testMode->isEnabled());
  EXPECT_EQ(testMode->toolTip(), "Worked out from the key.");

  // A provider chosen by a screen reader is the form's provider.
  testing::toggleAsAScreenReaderDoes(*named<QPushButton>(sheet, "provider-polar"));
  EXPECT_EQ(named<QPushButton>(sheet, "open-dashboard")->text(), "Open Polar");
  testing::toggleAsAScreenReaderDoes(*named<QPushButton>(sheet, "provider-stripe"));
  EXPECT_EQ(named<QPushButton>(sheet, "open-dashboard")->text(), "Open Stripe");

  // Return in the key field without a name asks for one.
  QTest::keyClick(named<QLineEdit>(sheet, "key"), Qt::Key_Return);
  auto* problem = named<SymbolLabel>(sheet, "problem");
  EXPECT_TRUE(problem->isVisible());
  EXPECT_EQ(problem->text()->text(), "Give the account a name.");
  QTest::keyClicks(named<QLineEdit>(sheet, "label"), "Shop");
  // Typing a name takes the complaint away before the form is sent again.
  EXPECT_FALSE(problem->isVisible());
  connectButton->click();
  ASSERT_TRUE(until([&] { return app.payments().accounts().size() == 1; }));
  // The sheet must be deleted, not just hidden; this also leaves its name free for the replacement
  // sheet below.
  EXPECT_TRUE(until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return page.findChild<QDialog*>(QStringLiteral("add-account")) == nullptr;
  }));

  ASSERT_TRUE(until([&] { return page.findChild<QWidget*>(QStringLiteral("account-card")) != nullptr; }));
  auto* card = page.findChild<QWidget*>(QStringLiteral("account-card"));  // an AccountCard
  EXPECT_EQ(named<QLineEdit>(card, "account-name")->text(), "Shop");
  // The last four characters of the accepted key.
  EXPECT_EQ(named<QLabel>(card, "key-ending")->text(), "Key ending 0123");
  EXPECT_TRUE(named<QLabel>(card, "test-mark")->isVisibleTo(card));
  EXPECT_EQ(named<SymbolLabel>(card, "account-status")->text()->text(), "Checked just now. Asked every 5 minutes.");
  EXPECT_TRUE(named<QWidget>(&page, "nothing-checked")->isVisible());
  EXPECT_FALSE(named<QWidget>(&page, "no-accounts")->isVisible());

  // A refused replacement says why and keeps what was typed.
  named<QPushButton>(card, "replace-key")->click();
  sheet = openSheet(page);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle(), "Replace the Key for \u201cShop\u201d");
  // An account keeps its provider when its key is replaced, so there is no choice to show.
  EXPECT_EQ(named<QPushButton>(sheet, "provider-stripe"), nullptr);
  // Has the form of a Stripe test key but isn't the accepted one, so the fetch answers 401.
  QTest::keyClicks(named<QLineEdit>(sheet, "key"), "rk_test_51Refused0123");
  named<QPushButton>(sheet, "connect")->click();
  problem = named<SymbolLabel>(sheet, "problem");
  ASSERT_TRUE(until([&] { return problem->isVisible(); }));
  EXPECT_EQ(problem->text()->text(), "The key wasn't accepted. It may have been mistyped, revoked or expired.");
  EXPECT_EQ(named<QLineEdit>(sheet, "key")->text(), "rk_test_51Refused0123");
  sheet->reject();

  // Renaming to nothing puts the name back.
  auto* name = named<QLineEdit>(card, "account-name");
  name->setFocus();
  name->clear();
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(until([&] { return name->text() == "Shop"; }));

  named<QPushButton>(card, "remove-account")->click();
  QMessageBox* confirm = nullptr;
  // The question is found by polling after click() has returned; one that ran a loop of its own
  // would hold the test inside the click.
  ASSERT_TRUE(until([&] { return (confirm = page.findChild<QMessageBox*>()) != nullptr; }));
  EXPECT_EQ(confirm->text(), "Remove \u201cShop\u201d?");
  EXPECT_TRUE(testing::informativeText(*confirm).endsWith("delete the key in Stripe's dashboard."));
  named<QPushButton>(confirm, "remove-and-delete")->click();
  EXPECT_TRUE(until([&] { return app.payments().accounts().empty(); }));
  // The card goes by deferred deletion, after the account has left the model.
  EXPECT_TRUE(until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return page.findChild<QWidget*>(QStringLiteral("account-card")) == nullptr;
  }));
  EXPECT_TRUE(named<QWidget>(&page, "no-accounts")->isVisible());
}

// The name is renamed in place, yet reads as a title: its text starts on the column of the
// provider and key under it.
TEST(AccountCardTest, TheNamesTextStartsWhereTheProviderUnderItStarts) {
  testing::ensureGuiApplication();
  // The clock is fixed, so the card doesn't depend on the time of the run.
  AccountCard card({}, [] { return Timestamp{}; });
  card.show(PaymentAccount{.id = "a", .label = "Shop", .keyHint = "\u20260123"}, {});
  card.resize(640, card.sizeHint().height());
  // AccountCard's own show, which takes an account, hides the widget's, so the base class is
  // named.
  card.QWidget::show();
  const IconBadge* badge = card.findChild<IconBadge*>();
  ASSERT_NE(badge, nullptr);
  const QImage picture = card.grab().toImage();
  // One pixel past the badge's right edge, so that the search for text doesn't meet the badge's
  // own drawing.
  const int from = badge->mapTo(&card, QPoint(badge->width(), 0)).x() + 1;
  const auto* name = card.findChild<QLineEdit*>(QStringLiteral("account-name"));
  const QLabel* provider = nullptr;
  for (const QLabel* label : card.findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("Stripe")) provider = label;
  }
  ASSERT_NE(name, nullptr);
  ASSERT_NE(provider, nullptr);
  const int nameStart = testing::textStart(picture, card, *name, from);
  const int providerStart = testing::textStart(picture, card, *provider, from);
  // A search that stopped at its first column would give both texts the same start and prove
  // nothing.
  ASSERT_GT(providerStart, from);
  // Both texts begin with an "S", so their first strokes are comparable; a pixel is left for the
  // difference between the fonts.
  EXPECT_NEAR(nameStart, providerStart, 1);
}

}  // namespace
}  // namespace brindlet
