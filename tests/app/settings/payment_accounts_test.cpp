// Payment accounts in the running application: connected through the application object
// against the providers played by a local HTTPS server, polled on the payments monitor's
// schedule, their payments starting macros.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <filesystem>
#include <fstream>
#include <future>

#include "engine/payments/fake_providers.h"
#include "payment_polling/payments_monitor.h"
#include "payments/payment_apis.h"
#include "payments/payment_error.h"
#include "secrets/memory_secrets.h"
#include "support/manual_clock.h"
#include "app/app_fixture.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* workingKey = "rk_live_51Working0123456789";
constexpr const char* refusedKey = "rk_live_51Refused0123456789";

// Stripe: the account's name, and its events (one paid charge once `paid` is set); a key other
// than the working one is refused.
testing::Reply stripe(const testing::SeenRequest& request, bool paid) {
  if (request.header("Authorization") != std::string("Bearer ") + workingKey) return {.status = 401};
  if (request.path == "/v1/account") return {.body = R"({"settings": {"dashboard": {"display_name": "Shop"}}})"};
  if (!paid) return {.body = R"({"data": []})"};
  return {.body = R"({"data": [{"id": "evt_1", "type": "charge.succeeded", "created": )" +
                  std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count()) +
                  R"(, "data": {"object": {"amount": 2900, "currency": "gbp"}}}]})"};
}

bool anyFileHolds(const fs::path& folder, const std::string& text) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (content.find(text) != std::string::npos) return true;
  }
  return false;
}

struct PaymentAccounts : testing::AppFixture {
  std::atomic<bool> paid = false;
  testing::FakeProviders providers{[this](const testing::SeenRequest& request) { return stripe(request, paid); }};
  testing::ManualClock clock{std::chrono::system_clock::now()};
  std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
  std::shared_ptr<PaymentsMonitor> monitor;

  PaymentAccounts() {
    moreServices = [this](ApplicationServices& services, const ApplicationCallbacks& callbacks,
                          asio::any_io_executor executor) {
      monitor = PaymentsMonitor::make(executor, services.files.payments, secrets, providers.fetch(),
                                                callbacks.paymentEvent, clock.as<PaymentsMonitor::Clock>());
      services.payments = monitor;
    };
  }

  // The clock moves on the monitor's own thread, where its sleepers wait.
  void advance(std::chrono::seconds by) {
    std::promise<void> moved;
    asio::post(serviceThread(), [&] {
      clock.advance(by);
      moved.set_value();
    });
    moved.get_future().wait();
  }

  std::optional<std::string> keyOf(const std::string& id) {
    std::promise<std::optional<std::string>> found;
    asio::co_spawn(serviceThread(), secrets->secret(id), [&](std::exception_ptr, std::optional<std::string> key) {
      found.set_value(key);
    });
    return found.get_future().get();
  }

  // Waits for the application object's answer to an add or a replacement.
  std::exception_ptr answer(const std::function<void(brindlet::PaymentAccounts::Outcome)>& operation) {
    bool answered = false;
    std::exception_ptr failure;
    operation([&](std::exception_ptr outcome) {
      answered = true;
      failure = outcome;
    });
    EXPECT_TRUE(until([&] { return answered; }));
    return failure;
  }
};

TEST_F(PaymentAccounts, AConnectedAccountIsPolledAndItsPaymentStartsAMacro) {
  Macro onPaid;
  onPaid.name = "I've Been Paid";
  onPaid.allowsAgents = true;
  TriggerConfig payment;
  payment.type = "payment";
  onPaid.triggers = {payment};
  Step stop;
  stop.type = "stop";
  stop.name = "stop1";
  onPaid.actions = {stop};
  saveInOrder({onPaid});
  AppModel& app = start();
  ASSERT_TRUE(app.payments().hasMonitor());

  const auto added = answer([&](brindlet::PaymentAccounts::Outcome done) {
    app.payments().add(PaymentProvider::stripe, " ", std::string(" ") + workingKey + "\n", false, done);
  });
  ASSERT_FALSE(added);
  ASSERT_TRUE(until([&] { return app.payments().accounts().size() == 1; }));
  const PaymentAccount account = app.payments().accounts()[0];
  EXPECT_EQ(account.label, "Shop");
  EXPECT_EQ(account.keyHint, "\u20266789");
  EXPECT_EQ(keyOf(account.id), workingKey);
  monitor->flushSaves();
  EXPECT_TRUE(fs::exists(files().payments));
  EXPECT_FALSE(anyFileHolds(support.path(), "Working0123456789"));

  // A payment at the provider starts the macro at the account's next poll.
  paid = true;
  advance(PaymentAPIs::api(PaymentProvider::stripe).interval());
  auto ranOnPaid = [&] {
    return std::any_of(app.runs().begin(), app.runs().end(), [&](const RunRecord& run) { return run.macroID == onPaid.id; });
  };
  EXPECT_TRUE(until(ranOnPaid));

  // A key the provider refuses changes nothing: the working key stays, and so does the account.
  const auto replaced = answer([&](brindlet::PaymentAccounts::Outcome done) {
    app.payments().replaceKey(account.id, refusedKey, false, done);
  });
  ASSERT_TRUE(replaced);
  EXPECT_THROW(std::rethrow_exception(replaced), PaymentError);
  EXPECT_EQ(keyOf(account.id), workingKey);
  EXPECT_EQ(app.payments().accounts()[0].keyHint, "\u20266789");
}

}  // namespace
}  // namespace brindlet
