// Polar, Creem and Dodo Payments read their dated lists page after page: a burst larger than
// one page is reported whole, once, and a list that never ends keeps the cursor's since. Polar
// and Dodo read payments still under way again until they settle.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/payments/adapter_test_support.h"
#include "payments/creem_api.h"
#include "payments/dodo_api.h"
#include "payments/polar_api.h"

namespace brindlet {
namespace {

using testing::FakeProviders;
using testing::Reply;
using testing::SeenRequest;

struct Burst {
  std::string name;
  const PaymentAPI& api;
  std::string path;       // the list the payments are in
  std::string pageItem;   // "page=" or "page_number=" before a page number
  int firstPage;
  int pageSize;
  int count;
  std::function<std::string(int)> item;  // the nth payment, dated inside the window
};

// The payments of a burst, newest first, in pages of the list; every other list is empty.
// `endless` answers every page full.
Reply burstReply(const Burst& burst, const SeenRequest& request, bool endless) {
  if (request.path != burst.path || request.target.find("status=") != std::string::npos) {
    return {200, R"({"items": []})"};
  }
  int page = burst.firstPage;
  if (const auto at = request.target.find("&" + burst.pageItem); at != std::string::npos) {
    page = std::stoi(request.target.substr(at + 1 + burst.pageItem.size()));
  }
  const int first = (page - burst.firstPage) * burst.pageSize;
  const int last = endless ? first + burst.pageSize : std::min(burst.count, first + burst.pageSize);
  std::string items;
  for (int n = first; n < last; ++n) items += (items.empty() ? "" : ",") + burst.item(burst.count - n);
  return {200, R"({"items": [)" + items + "]}"};
}

// The nth second after noon, within the polls' window.
std::string isoSecond(int n) {
  return "2026-03-01T12:0" + std::to_string(n / 60) + ":" + (n % 60 < 10 ? "0" : "") + std::to_string(n % 60) + "Z";
}

TEST(ListPaging, ABurstLargerThanAPageIsReportedOnceAndAListThatNeverEndsKeepsSince) {
  const PolarAPI polar;
  const CreemAPI creem;
  const DodoAPI dodo;
  const std::vector<Burst> bursts = {
      {"Polar", polar, "/v1/orders/", "page=", 1, 100, 130,
       [](int n) {
         return R"({"id": "o)" + std::to_string(n) + R"(", "paid": true, "status": "paid", "created_at": ")" +
                isoSecond(n) + R"(", "total_amount": 100, "currency": "usd", "customer": {}, "product": {"name": "Pro"}})";
       }},
      {"Creem", creem, "/v1/transactions/search", "page_number=", 1, 50, 70,
       [](int n) {
         return R"({"id": "t)" + std::to_string(n) + R"(", "status": "paid", "created_at": ")" + isoSecond(n) +
                R"(", "amount_paid": 100, "currency": "USD", "customer": {"email": null}})";
       }},
      {"Dodo", dodo, "/payments", "page_number=", 0, 100, 130,
       [](int n) {
         return R"({"payment_id": "p)" + std::to_string(n) + R"(", "status": "succeeded", "created_at": ")" +
                isoSecond(n) + R"(", "total_amount": 100, "currency": "USD", "customer": {}})";
       }},
  };
  for (const Burst& burst : bursts) {
    FakeProviders providers;
    providers.route([&](const SeenRequest& request) { return burstReply(burst, request, false); });
    const PaymentPoll first = providers.run(
        burst.api.poll("polar_oat_k", false, testing::primedCursor(), testing::pollTime, providers.fetch()));
    const std::vector<std::string> ids = testing::idsOf(first.events);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(burst.count)) << burst.name;
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << burst.name;
    EXPECT_EQ(first.cursor.since, *Answer::date(isoSecond(burst.count))) << burst.name;
    const PaymentPoll again =
        providers.run(burst.api.poll("polar_oat_k", false, first.cursor, testing::pollTime, providers.fetch()));
    EXPECT_TRUE(again.events.empty()) << burst.name << ": read again, none is new";
  }

  // The three share the paging: one list that never ends shows its guard.
  const Burst& endlessBurst = bursts.front();
  FakeProviders endless;
  endless.route([&](const SeenRequest& request) { return burstReply(endlessBurst, request, true); });
  const PaymentPoll stopped =
      endless.run(polar.poll("polar_oat_k", false, testing::primedCursor(), testing::pollTime, endless.fetch()));
  EXPECT_EQ(stopped.cursor.since, testing::since) << "a list that never ends keeps since";
  EXPECT_EQ(endless.seen().size(), 50u + 5u) << "50 pages of orders, then the other lists";
}

// A payment listed while it waits is read again at each poll until it settles, however long
// after its creation; one waiting for more than three days is let go.
TEST(ListPaging, APaymentPaidLongAfterItWasMadeIsReportedWhenItSettles) {
  const PolarAPI polar;
  const DodoAPI dodo;
  struct Late {
    std::string name;
    const PaymentAPI& api;
    std::string list;   // the path of the list
    std::string eventId;
    std::function<std::string(std::string_view id, bool paid, std::string_view created)> item;
  };
  const std::vector<Late> cases = {
      {"Polar", polar, "/v1/orders/", "order:late",
       [](std::string_view id, bool paid, std::string_view created) {
         return R"({"id": ")" + std::string(id) + R"(", "paid": )" + (paid ? "true" : "false") +
                R"(, "status": ")" + (paid ? "paid" : "pending") + R"(", "created_at": ")" + std::string(created) +
                R"(", "total_amount": 100, "currency": "usd", "customer": {}, "product": {"name": "Pro"}})";
       }},
      {"Dodo", dodo, "/payments", "payment:late",
       [](std::string_view id, bool paid, std::string_view created) {
         return R"({"payment_id": ")" + std::string(id) + R"(", "status": ")" + (paid ? "succeeded" : "processing") +
                R"(", "created_at": ")" + std::string(created) + R"(", "total_amount": 100, "currency": "USD", "customer": {}})";
       }},
  };
  for (const Late& c : cases) {
    bool listed = true;
    bool paid = false;
    FakeProviders providers;
    providers.route([&](const SeenRequest& request) {
      if (request.path == c.list) {
        const std::string items = c.item("late", false, "2026-03-01T11:50:00Z") + "," +
                                  c.item("old", false, "2026-02-20T11:50:00Z");
        return Reply{200, R"({"items": [)" + (listed ? items : "") + "]}"};
      }
      if (request.path.ends_with("/late")) return Reply{200, c.item("late", paid, "2026-03-01T11:50:00Z")};
      return Reply{200, R"({"items": []})"};
    });
    const auto pollAt = [&](const PaymentCursor& cursor, std::chrono::hours later) {
      return providers.run(c.api.poll("polar_oat_k", false, cursor, testing::pollTime + later, providers.fetch()));
    };

    const PaymentPoll waiting = pollAt(testing::primedCursor(), std::chrono::hours(0));
    EXPECT_TRUE(waiting.events.empty()) << c.name;
    EXPECT_EQ(waiting.cursor.pending, std::vector<std::string>{"late"}) << c.name << ": the old one is let go";

    listed = false;
    const PaymentPoll stillWaiting = pollAt(waiting.cursor, std::chrono::hours(1));
    EXPECT_TRUE(stillWaiting.events.empty()) << c.name;
    EXPECT_EQ(stillWaiting.cursor.pending, std::vector<std::string>{"late"}) << c.name;

    paid = true;
    const PaymentPoll settled = pollAt(stillWaiting.cursor, std::chrono::hours(2));
    EXPECT_EQ(testing::idsOf(settled.events), std::vector<std::string>{c.eventId}) << c.name;
    EXPECT_TRUE(settled.cursor.pending.empty()) << c.name;
    EXPECT_EQ(settled.cursor.since, stillWaiting.cursor.since) << c.name << ": a late payment never moves since";

    providers.forget();
    EXPECT_TRUE(pollAt(settled.cursor, std::chrono::hours(3)).events.empty()) << c.name;
    for (const SeenRequest& request : providers.seen()) EXPECT_FALSE(request.path.ends_with("/late")) << c.name;
  }
}

}  // namespace
}  // namespace brindlet
