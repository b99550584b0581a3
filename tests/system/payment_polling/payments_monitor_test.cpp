// The payments monitor, driven by hand: a clock that moves when told, a fake Stripe behind the
// fetch, and keys in memory.
#include "payment_polling/payments_monitor.h"

#include <gtest/gtest.h>

#include <asio/experimental/as_tuple.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <fstream>

#include "engine/run/io_driver.h"
#include "payments/answer.h"
#include "payments/payment_error.h"
#include "secrets/memory_secrets.h"
#include "secrets/secret_store.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::ManualClock;
using testing::TempDir;
using MonitorStatus = PaymentsMonitor::Status;

const Timestamp start = *parseIso8601("2026-03-01T12:00:00Z");
constexpr const char* stripeKey = "rk_live_51Secret0123456789";

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stripe as the monitor's polls see it: payouts with the given ids, or a status of failure.
struct FakeStripe {
  std::vector<std::string> payouts;
  int status = 200;
  std::string displayName;
  bool holding = false;
  std::vector<PaymentRequest> asked;
  std::vector<std::shared_ptr<asio::steady_timer>> held;

  static asio::awaitable<PaymentResponse> serve(FakeStripe* self, PaymentRequest request) {
    self->asked.push_back(request);
    if (self->holding) {
      auto gate = std::make_shared<asio::steady_timer>(co_await asio::this_coro::executor,
                                                       asio::steady_timer::time_point::max());
      self->held.push_back(gate);
      co_await gate->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    }
    if (request.url.ends_with("/v1/account")) {
      co_return PaymentResponse::json(
          200, R"({"settings": {"dashboard": {"display_name": ")" + self->displayName + R"("}}})");
    }
    std::string data;
    for (const std::string& id : self->payouts) {
      data += (data.empty() ? "" : ",") + std::string(R"({"id": ")") + id +
              R"(", "type": "payout.paid", "created": 1772366400, "data": {"object": {"amount": 2900, "currency": "gbp"}}})";
    }
    PaymentResponse response = PaymentResponse::json(self->status, R"({"data": [)" + data + "]}");
    // Asked to slow down, the monitor waits its own time whatever the provider suggests.
    if (self->status == 429) response.headers["Retry-After"] = "1";
    co_return response;
  }
  PaymentFetch fetch() {
    return [this](PaymentRequest request) { return serve(this, std::move(request)); };
  }
  void release() {
    holding = false;
    for (auto& gate : held) gate->cancel();
    held.clear();
  }
};

struct PaymentsMonitorTest : ::testing::Test {
  testing::IoDriver driver;
  TempDir dir;
  std::filesystem::path file = dir / "Brindlet" / "payments.json";
  ManualClock clock{start};
  FakeStripe stripe;
  std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
  std::vector<TriggerEvent> emitted;
  int changes = 0;
  std::vector<std::string> told;  // files set aside
  std::shared_ptr<PaymentsMonitor> monitor;

  void make(std::optional<std::filesystem::path> where) {
    settle();
    monitor = PaymentsMonitor::make(driver.io.get_executor(), std::move(where), secrets, stripe.fetch(),
                                    [this](TriggerEvent event) { emitted.push_back(std::move(event)); },
                                    clock.as<PaymentsMonitor::Clock>(),
                                    [this](const std::string& sentence) { told.push_back(sentence); });
    driver.run(monitor->setOnChange([this](const auto&, const auto&) { ++changes; }));
  }
  void SetUp() override { make(file); }

  PaymentAccount add(std::string label = "", std::string key = stripeKey,
                     PaymentProvider provider = PaymentProvider::stripe) {
    return driver.run(monitor->add(provider, std::move(label), std::move(key), false, clock.now()));
  }
  std::vector<PaymentAccount> accounts() { return driver.run(monitor->accounts()); }
  MonitorStatus status(const std::string& id) { return driver.run(monitor->status())[id]; }
  std::optional<std::string> key(const std::string& id) { return driver.run(secrets->secret(id)); }
  void pass(Timestamp::duration by) {
    clock.advance(by);
    driver.drain();
  }
  void checkNow() {
    driver.run(monitor->checkNow());
    driver.drain();
  }
  // Every save written, and its outcome taken in.
  void settle() {
    if (monitor) monitor->flushSaves();
    driver.drain();
  }
};

TEST_F(PaymentsMonitorTest, AddingPrimesTheCursorAndLaterPollsReportOnlyNewEvents) {
  stripe.payouts = {"po_old"};
  const PaymentAccount account = add("  My Shop ", "  " + std::string(stripeKey) + "\n");
  EXPECT_EQ(account.label, "My Shop");
  EXPECT_EQ(account.keyHint, "\u2026" "6789");
  EXPECT_EQ(key(account.id), stripeKey);
  EXPECT_EQ(accounts(), std::vector<PaymentAccount>{account});
  EXPECT_EQ(status(account.id), (MonitorStatus{.lastChecked = start}));
  EXPECT_TRUE(emitted.empty());

  clock.advance(30s);
  stripe.payouts = {"po_new2", "po_old", "po_new1"};
  checkNow();
  ASSERT_EQ(emitted.size(), 2u);
  EXPECT_EQ(emitted[0].type(), "payment");
  EXPECT_EQ(emitted[0].payload().at("id"), Value("po_new1"));
  EXPECT_EQ(emitted[1].payload().at("id"), Value("po_new2"));
  EXPECT_EQ(emitted[0].payload().at("account"), Value("My Shop"));
  EXPECT_EQ(emitted[0].payload().at("amount"), Value(29));
  EXPECT_EQ(emitted[0].date(), start + 30s);
  EXPECT_EQ(status(account.id), (MonitorStatus{.lastChecked = start + 30s, .lastEvent = *unixTime(1772366400)}));

  settle();
  const std::string saved = readText(file);
  EXPECT_NE(saved.find("\"po_new2\""), std::string::npos);
  EXPECT_EQ(saved.find("Secret0123"), std::string::npos);

  checkNow();
  EXPECT_EQ(emitted.size(), 2u);
}

TEST_F(PaymentsMonitorTest, NamesNewAccountsUniquelyWithoutRegardToCase) {
  stripe.displayName = "Shop";
  EXPECT_EQ(add().label, "Shop");
  EXPECT_EQ(add("shop").label, "shop 2");
  EXPECT_EQ(add(" ").label, "Shop 3");
  stripe.displayName = "";
  EXPECT_EQ(add().label, "Stripe");

  PaymentAccount polar;
  {
    // Polar's lists, empty: Polar names no account, so the provider's name stands.
    struct EmptyPolar {
      static asio::awaitable<PaymentResponse> serve(PaymentRequest) {
        co_return PaymentResponse::json(200, R"({"items": []})");
      }
    };
    auto saved = std::make_shared<MemorySecrets>();
    auto other = PaymentsMonitor::make(driver.io.get_executor(), std::nullopt, saved,
                                       [](PaymentRequest r) { return EmptyPolar::serve(std::move(r)); },
                                       [](TriggerEvent) {}, clock.as<PaymentsMonitor::Clock>());
    polar = driver.run(other->add(PaymentProvider::polar, "", "polar_oat_k", true, start));
  }
  EXPECT_EQ(polar.label, "Polar");
  EXPECT_TRUE(polar.testMode);
}

TEST_F(PaymentsMonitorTest, RefusesEmptyAndRejectedKeysAndChangesNothing) {
  EXPECT_THROW(add("x", " \n"), PaymentError);
  stripe.status = 401;
  try {
    add("x");
    ADD_FAILURE() << "a rejected key was added";
  } catch (const PaymentError& error) {
    EXPECT_EQ(error, PaymentError::badKey());
  }
  EXPECT_TRUE(accounts().empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PaymentsMonitorTest, RenamesOnlyToAFreeLabel) {
  const PaymentAccount shop = add("Shop");
  const PaymentAccount other = add("Other");
  const struct {
    std::string label;
    std::string becomes;
  } cases[] = {{"other", "Shop"}, {"  ", "Shop"}, {"SHOP", "SHOP"}, {" Mine\n", "Mine"}};
  for (const auto& c : cases) {
    const int before = changes;
    driver.run(monitor->rename(shop.id, c.label));
    EXPECT_EQ(accounts()[0].label, c.becomes) << c.label;
    EXPECT_EQ(changes, before + 1) << c.label;
  }
  driver.run(monitor->rename("no such id", "x"));
  EXPECT_EQ(accounts()[1], other);
}

TEST_F(PaymentsMonitorTest, PollsWhenDueAndWaitsLongerWhenAskedToSlowDown) {
  const PaymentAccount account = add();
  stripe.asked.clear();
  driver.run(monitor->configure(true));
  EXPECT_TRUE(stripe.asked.empty());  // added just now: due in 300 s

  for (int tick = 1; tick < 15; ++tick) pass(20s);
  EXPECT_TRUE(stripe.asked.empty());
  pass(20s);  // 300 s after adding
  EXPECT_EQ(stripe.asked.size(), 1u);

  stripe.status = 429;
  for (int tick = 0; tick < 15; ++tick) pass(20s);
  EXPECT_EQ(stripe.asked.size(), 2u);
  EXPECT_EQ(status(account.id).problem, PaymentError::rateLimited().description());
  EXPECT_FALSE(status(account.id).needsAttention);

  stripe.status = 200;
  for (int tick = 0; tick < 44; ++tick) pass(20s);
  EXPECT_EQ(stripe.asked.size(), 2u);  // 880 s of the 900
  pass(20s);
  EXPECT_EQ(stripe.asked.size(), 3u);
  EXPECT_EQ(status(account.id).problem, std::nullopt);

  driver.run(monitor->configure(false));
  for (int tick = 0; tick < 20; ++tick) pass(20s);
  EXPECT_EQ(stripe.asked.size(), 3u);
}

TEST_F(PaymentsMonitorTest, CheckNowPollsOnceEvenWhileSwitchedOff) {
  add();
  add("Second");
  stripe.asked.clear();
  checkNow();
  EXPECT_EQ(stripe.asked.size(), 2u);
  for (int tick = 0; tick < 20; ++tick) pass(20s);
  EXPECT_EQ(stripe.asked.size(), 2u);
}

TEST_F(PaymentsMonitorTest, AnAccountRemovedDuringItsPollReportsNothing) {
  const PaymentAccount account = add();
  stripe.payouts = {"po_new"};
  stripe.holding = true;
  checkNow();
  ASSERT_EQ(stripe.held.size(), 1u);
  driver.run(monitor->remove(account.id));
  stripe.release();
  driver.drain();
  EXPECT_TRUE(emitted.empty());
  EXPECT_TRUE(accounts().empty());
  EXPECT_EQ(key(account.id), std::nullopt);
  settle();
  EXPECT_EQ(readText(file).find(account.id), std::string::npos);
}

TEST_F(PaymentsMonitorTest, AKeyReplacedForAnAccountRemovedMeanwhileIsForgotten) {
  const PaymentAccount account = add();
  stripe.holding = true;
  auto replacing = driver.start(monitor->replaceKey(account.id, "rk_live_NewSecret99", false, start));
  driver.run(monitor->remove(account.id));
  stripe.release();
  driver.drain();
  ASSERT_TRUE(replacing.isReady());
  EXPECT_EQ(key(account.id), std::nullopt);
  EXPECT_TRUE(accounts().empty());
}

TEST_F(PaymentsMonitorTest, ReportsAFailureOnceAndClearsItOnTheNextSuccess) {
  const PaymentAccount account = add();
  stripe.status = 401;
  const int before = changes;
  checkNow();
  EXPECT_EQ(status(account.id), (MonitorStatus{.lastChecked = start,
                                        .problem = PaymentError::badKey().description(),
                                        .needsAttention = true}));
  EXPECT_EQ(changes, before + 1);
  checkNow();
  EXPECT_EQ(changes, before + 1);

  stripe.status = 500;
  checkNow();
  EXPECT_EQ(status(account.id).problem,
            "The provider gave an answer that couldn't be read (status 500).");
  EXPECT_FALSE(status(account.id).needsAttention);

  stripe.status = 200;
  clock.advance(1min);
  checkNow();
  EXPECT_EQ(status(account.id), (MonitorStatus{.lastChecked = start + 1min}));
}

TEST_F(PaymentsMonitorTest, AMissingKeyNeedsAttentionUntilItIsReplaced) {
  const PaymentAccount account = add();
  driver.run(secrets->remove(account.id));
  checkNow();
  EXPECT_EQ(status(account.id).problem, "Its key is no longer in your keyring. Enter the key again.");
  EXPECT_TRUE(status(account.id).needsAttention);

  clock.advance(1min);
  driver.run(monitor->replaceKey(account.id, " rk_test_Replaced1234 ", true, clock.now()));
  EXPECT_EQ(status(account.id), (MonitorStatus{.lastChecked = start + 1min}));
  EXPECT_EQ(key(account.id), "rk_test_Replaced1234");
  EXPECT_EQ(accounts()[0].keyHint, "\u2026" "1234");
  EXPECT_TRUE(accounts()[0].testMode);

  stripe.asked.clear();
  driver.run(monitor->configure(true));  // due at once after the replacement
  EXPECT_EQ(stripe.asked.size(), 1u);
  EXPECT_EQ(stripe.asked[0].headers.at("Authorization"), "Bearer rk_test_Replaced1234");
}

TEST_F(PaymentsMonitorTest, LoadsTheFileAndPollsAccountsWithoutACursorFresh) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"accounts": [{"id": "A1", "provider": "stripe", "label": "Shop",
    "testMode": false, "keyHint": "…6789"}], "cursors": {"GONE": {"since": "2026-01-01T00:00:00Z",
    "seen": [], "primed": true}}})";
  make(file);
  ASSERT_EQ(accounts().size(), 1u);
  driver.run(secrets->set(stripeKey, "A1"));
  stripe.payouts = {"po_1"};
  checkNow();
  EXPECT_TRUE(emitted.empty());  // a fresh cursor primes itself
  stripe.payouts = {"po_1", "po_2"};
  checkNow();
  EXPECT_EQ(emitted.size(), 1u);
  settle();
  EXPECT_NE(readText(file).find("GONE"), std::string::npos);  // carried along untouched
}

TEST_F(PaymentsMonitorTest, AFileThatDoesNotReadIsSetAsideNeverOverAnEarlierOneAndTold) {
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path earlier = dir / "Brindlet" / "payments.json.unreadable";
  std::ofstream(earlier) << "an earlier one";
  const std::string unreadable = R"({"accounts": [], "cursor": {}})";
  std::ofstream(file) << unreadable;
  make(file);
  EXPECT_TRUE(accounts().empty());

  add();
  settle();
  EXPECT_EQ(readText(earlier), "an earlier one");
  EXPECT_EQ(readText(dir / "Brindlet" / "payments.json.unreadable-2"), unreadable);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("its payment accounts"), std::string::npos) << told[0];
  EXPECT_EQ(accounts().size(), 1u);
  make(file);
  EXPECT_EQ(accounts().size(), 1u);
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(PaymentsMonitorTest, AFailedSaveIsToldOnceAndShownUntilASaveSucceeds) {
  const std::filesystem::path blocker = dir / "blocker";
  std::ofstream(blocker) << "a file where the folder should be";
  make(blocker / "payments.json");
  ::testing::internal::CaptureStderr();
  const PaymentAccount account = add();
  settle();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "Brindlet couldn't save its payment accounts: Not a directory.\n");
  EXPECT_EQ(told.find("Secret0123"), std::string::npos);
  EXPECT_EQ(status(account.id).problem, "Brindlet couldn't save its payment accounts: Not a directory.");
  EXPECT_TRUE(status(account.id).needsAttention);

  std::filesystem::remove(blocker);
  ::testing::internal::CaptureStderr();
  driver.run(monitor->rename(account.id, "Saved"));
  settle();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(status(account.id), (MonitorStatus{.lastChecked = start}));
  EXPECT_TRUE(std::filesystem::exists(blocker / "payments.json"));
}

TEST_F(PaymentsMonitorTest, PreviewsShowSampleAccountsWithoutSaving) {
  make(std::nullopt);
  const PaymentAccount sample{"S1", PaymentProvider::paddle, "Sample", true, "\u2026"};
  driver.run(monitor->preview({sample}, {{"S1", MonitorStatus{.problem = "Just a sample."}}}));
  EXPECT_EQ(accounts(), std::vector<PaymentAccount>{sample});
  EXPECT_EQ(status("S1").problem, "Just a sample.");
  settle();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace brindlet
