// The payment accounts page's texts and the add-account sheet's rules: status lines, key
// recognition, the checks made before the provider is asked, and what a refusal says.
#include <gtest/gtest.h>

#include "core/settings/account_texts.h"
#include "core/settings/add_account_form.h"
#include "core/linux_wording.h"
#include "payments/payment_error.h"
#include "secrets/secret_store.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using AccountStatus = PaymentsMonitor::Status;

// A fixed moment takes the clock's place, so each age in the table below is an exact difference
// from it and the expected words don't depend on when the test runs.
const Timestamp now = *parseIso8601("2026-03-01T12:00:00Z");

TEST(AccountTexts, StatusLinesSayWhenTheAccountWasCheckedAndHowOften) {
  // Ages round up to whole minutes: 60 s reads as 1 min and 61 s as 2 min, while 3541 s (59 min 1
  // s) becomes 60 min and so reads "1 hr". The 10 s and 30 s rows say "just now", and so does a
  // check time in the future, as after a clock change. A last event without a check is left out of
  // the line.
  const struct {
    AccountStatus status;
    std::chrono::seconds interval;
    const char* expected;
  } cases[] = {
      {{}, 60s, "Not checked yet. Asked every 1 minute."},
      {{.lastEvent = now - 1h}, 300s, "Not checked yet. Asked every 5 minutes."},
      {{.lastChecked = now - 30s}, 300s, "Checked just now. Asked every 5 minutes."},
      {{.lastChecked = now + 5min}, 120s, "Checked just now. Asked every 2 minutes."},
      {{.lastChecked = now - 60s}, 120s, "Checked 1 min ago. Asked every 2 minutes."},
      {{.lastChecked = now - 61s}, 120s, "Checked 2 min ago. Asked every 2 minutes."},
      {{.lastChecked = now - 3541s}, 120s, "Checked 1 hr ago. Asked every 2 minutes."},
      {{.lastChecked = now - 3900s}, 3600s, "Checked 1 hr 5 min ago. Asked every 1 hour."},
      {{.lastChecked = now - 10s, .lastEvent = now - 2h}, 300s,
       "Checked just now. Asked every 5 minutes. Last activity 2 hours ago."},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountTexts::summary(c.status, c.interval, now), c.expected);
}

TEST(AccountTexts, KeyEndingRemovalAndNotice) {
  // The hint is stored with a leading ellipsis (U+2026), which keyEnding() drops before it adds
  // its own words.
  PaymentAccount account{.id = "a", .provider = PaymentProvider::dodo, .label = "Shop", .keyHint = "\u20264xQ7"};
  EXPECT_EQ(AccountTexts::keyEnding(account), "Key ending 4xQ7");
  // With only the ellipsis stored, nothing follows the words and the trailing space stays.
  account.keyHint = "\u2026";
  EXPECT_EQ(AccountTexts::keyEnding(account), "Key ending ");
  EXPECT_EQ(AccountTexts::removalTitle(account), "Remove \u201cShop\u201d?");
  EXPECT_TRUE(AccountTexts::removalMessage(PaymentProvider::dodo).ends_with("delete the key in Dodo Payments's dashboard."));
  EXPECT_TRUE(AccountTexts::removalMessage(std::nullopt).ends_with("delete the key in the provider's dashboard."));
  // Keychain is macOS's name for its key store, so the word has no place in a text shown on Linux.
  EXPECT_EQ(AccountTexts::promise().find("Keychain"), std::string::npos);

  // The warning needs an account and no enabled macro. The second macro keeps its default, which
  // counts as enabled, and that one is enough to silence the warning beside a disabled one.
  Macro off;
  off.isEnabled = false;
  Macro on;
  EXPECT_FALSE(AccountTexts::nothingIsChecked({}, {}));
  EXPECT_TRUE(AccountTexts::nothingIsChecked({account}, {}));
  EXPECT_TRUE(AccountTexts::nothingIsChecked({account}, {off}));
  EXPECT_FALSE(AccountTexts::nothingIsChecked({account}, {off, on}));
}

TEST(LinuxWording, TheKeySentencesNameTheKeyring) {
  EXPECT_EQ(LinuxWording::keyNotSaved("locked"), "The key couldn't be saved to your keyring (locked).");
  // This exact reason text selects a sentence of its own instead of being put in brackets like
  // "locked". Code that reports a missing keyring has to keep the wording, or people get the
  // general message.
  EXPECT_EQ(LinuxWording::keyNotSaved("no keyring is running"),
            "No keyring is running on this computer, so the key wasn't saved anywhere: start your desktop's "
            "keyring (such as GNOME Keyring) and try again.");
}

// One form goes through the whole test, so each setKey() starts from the provider and switch that
// the steps before it left behind.
TEST(AddAccountForm, APastedKeyPicksItsProviderAndTheTestSwitch) {
  AddAccountForm form;
  form.chooseProvider(PaymentProvider::paddle);
  // The key is recognised despite the space and newline around it, and it overrides the provider
  // picked just before: rk_test_ means Stripe in test mode.
  form.setKey(" rk_test_51abcdefghij\n");
  EXPECT_EQ(form.provider(), PaymentProvider::stripe);
  EXPECT_TRUE(form.testMode());
  EXPECT_TRUE(form.modeIsKnown());
  EXPECT_EQ(form.switchHelp(), "Worked out from the key.");
  EXPECT_EQ(form.switchTitle(), "This is a test-mode key");
  form.setTestMode(false);  // locked
  EXPECT_TRUE(form.testMode());

  // A key of no known form keeps the switch but frees it.
  form.setKey("something else");
  EXPECT_EQ(form.provider(), PaymentProvider::stripe);
  EXPECT_TRUE(form.testMode());
  EXPECT_FALSE(form.modeIsKnown());
  EXPECT_EQ(form.switchHelp(), "Test keys go to the provider's sandbox and report pretend payments.");

  // Polar's tokens never tell.
  form.setKey("polar_oat_abcdefghijkl");
  EXPECT_EQ(form.provider(), PaymentProvider::polar);
  // Still on from the Stripe key at the start, not read from this token. As the mode isn't known,
  // setTestMode(false) takes effect below, where the same call was ignored for the Stripe key.
  EXPECT_TRUE(form.testMode());
  EXPECT_FALSE(form.modeIsKnown());
  EXPECT_EQ(form.switchTitle(), "This is a test or sandbox key");
  form.setTestMode(false);
  EXPECT_FALSE(form.testMode());

  // The sdbx part tells the mode, so the switch that was just turned off by hand comes on again.
  form.setKey("pdl_sdbx_apikey_01abcdef");
  EXPECT_EQ(form.provider(), PaymentProvider::paddle);
  EXPECT_TRUE(form.testMode());
  EXPECT_EQ(form.whereStep().substr(0, 20), "In Paddle, go to Dev");
  EXPECT_EQ(form.openTitle(), "Open Paddle");
  EXPECT_EQ(form.progressText(), "Checking with Paddle\u2026");
}

TEST(AddAccountForm, LocalChecksStopBeforeTheProviderIsAsked) {
  // The name check ignores case and outer spaces, so " side project " clashes with this account.
  // The message quotes the name as typed, trimmed, not as stored here.
  const std::vector<PaymentAccount> accounts = {{.id = "1", .label = "Side Project", .keyHint = ""}};
  const struct {
    const char* key;
    const char* label;
    std::optional<PaymentProvider> chosen;
    const char* problem;  // nullptr: stops without a word; "" goes ahead
  } cases[] = {
      {"", "Shop", std::nullopt, nullptr},
      {"  \n", "Shop", std::nullopt, nullptr},
      {"rk_live_abcdefghijkl", "", std::nullopt, "Give the account a name."},
      {"rk_live_abcdefghijkl", " side project ", std::nullopt,
       "You already have an account called \u201cside project\u201d. Give this one a different name."},
      {"rk_live_abcdefghijkl", "Shop", PaymentProvider::paddle, "That looks like a Stripe key, not a Paddle key."},
      {"unknown-form-key", "Shop", PaymentProvider::creem, ""},
      {" rk_live_abcdefghijkl\n", "Shop ", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + std::string(" / ") + c.label);
    AddAccountForm form;
    form.setKey(c.key);
    form.setLabel(c.label);
    // The choice must come after the key. In the other order setKey() would move the provider to
    // Stripe, and the row pairing a Stripe key with Paddle would have no mismatch to report.
    if (c.chosen) form.chooseProvider(*c.chosen);
    const auto request = form.connect(true, accounts);
    // A null problem and a non-empty one both mean that connect() gives no request. They differ in
    // whether the person is told why: a blank key is refused silently.
    if (c.problem == nullptr || *c.problem != '\0') {
      EXPECT_FALSE(request);
      EXPECT_FALSE(form.checking());
      EXPECT_EQ(form.problem(), c.problem ? std::optional<std::string>(c.problem) : std::nullopt);
      // A refused key stays in the field exactly as typed, spaces and newline included, ready to
      // be corrected.
      EXPECT_EQ(form.key(), c.key);
      continue;
    }
    ASSERT_TRUE(request);
    EXPECT_EQ(request->key, text::trimmedWhitespaceAndNewlines(c.key));
    // The label goes into the request as typed, so "Shop " keeps its space, though the key beside
    // it is trimmed.
    EXPECT_EQ(request->label, c.label);
    EXPECT_TRUE(form.checking());
    EXPECT_FALSE(form.primaryEnabled());
    // The first request is still unanswered, as finished() hasn't been called, so another press
    // must not produce a second one.
    EXPECT_FALSE(form.connect(true, accounts)) << "a second press while checking";
  }
  AddAccountForm noMonitor;
  noMonitor.setKey("rk_live_abcdefghijkl");
  noMonitor.setLabel("Shop");
  // The key and name would pass, so it is the false argument alone that stops the request, and no
  // problem text is set.
  EXPECT_FALSE(noMonitor.connect(false, accounts));
  EXPECT_FALSE(noMonitor.problem());
}

TEST(AddAccountForm, ReplacingKeepsTheProviderAndAsksNoName) {
  AddAccountForm form(PaymentAccount{.id = "p1", .provider = PaymentProvider::paddle, .label = "Shop", .testMode = true, .keyHint = ""});
  EXPECT_EQ(form.title(), "Replace the Key for \u201cShop\u201d");
  EXPECT_EQ(form.primaryTitle(), "Check and Replace");
  EXPECT_TRUE(form.testMode());
  // The account being replaced fixes the provider: neither this choice nor the Stripe key after it
  // may change it. The key is then reported as a mismatch rather than followed, unlike in a form
  // for a new account.
  form.chooseProvider(PaymentProvider::stripe);
  form.setKey("rk_live_abcdefghijkl");
  EXPECT_EQ(form.provider(), PaymentProvider::paddle);
  EXPECT_FALSE(form.connect(true, {}));
  EXPECT_EQ(form.problem(), "That looks like a Stripe key, not a Paddle key.");
  // Editing the key clears the earlier problem. It also sets the mode: the account was in test
  // mode, but pdl_live_ turns that off, as the request shows below.
  form.setKey("pdl_live_apikey_0123456789");
  EXPECT_FALSE(form.problem());
  EXPECT_TRUE(form.primaryEnabled());
  // No label was set and no accounts are passed in, yet a request comes back: a replacement is
  // tied to its account by replacingID.
  const auto request = form.connect(true, {});
  ASSERT_TRUE(request);
  EXPECT_EQ(request->replacingID, "p1");
  EXPECT_FALSE(request->testMode);
}

TEST(AddAccountForm, AnswersKeepWhatWasTypedOrClearTheKey) {
  // Failures arrive as exception pointers, so one call takes payment errors, secret store errors
  // and others alike. An exception of neither kind shows its own what() text, here "odd".
  const struct {
    std::exception_ptr failure;
    const char* problem;
  } cases[] = {
      {std::make_exception_ptr(PaymentError::badKey()),
       "The key wasn't accepted. It may have been mistyped, revoked or expired."},
      {std::make_exception_ptr(PaymentError::offline()), "The provider couldn't be reached."},
      {std::make_exception_ptr(SecretError::couldNotSave("no keyring is running")),
       "No keyring is running on this computer, so the key wasn't saved anywhere: start your desktop's "
       "keyring (such as GNOME Keyring) and try again."},
      {std::make_exception_ptr(std::runtime_error("odd")), "odd"},
  };
  for (const auto& c : cases) {
    AddAccountForm form;
    form.setKey("rk_live_abcdefghijkl");
    form.setLabel("Shop");
    ASSERT_TRUE(form.connect(true, {}));
    form.finished(c.failure);
    EXPECT_EQ(form.problem(), c.problem);
    EXPECT_EQ(form.key(), "rk_live_abcdefghijkl");
    EXPECT_FALSE(form.checking());
    // Editing the name alone is enough to clear the problem, even when the key caused it.
    form.setLabel("Shop 2");
    EXPECT_FALSE(form.problem());
  }
  AddAccountForm form;
  form.setKey("rk_live_abcdefghijkl");
  form.setLabel("Shop");
  ASSERT_TRUE(form.connect(true, {}));
  // A null pointer means success. The key is then wiped from the form, whereas after each failure
  // above it stayed so that the person could try again.
  form.finished(nullptr);
  EXPECT_EQ(form.key(), "");
  EXPECT_FALSE(form.problem());
}

}  // namespace
}  // namespace brindlet
