// The calendar store on Linux: the module loaded only where the session bus serves
// evolution-data-server, and the bus's answer itself.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "calendar/eds_calendar.h"
#include "calendar/unavailable_calendar.h"
#include "support/temp_dir.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using testing::awaitOn;

// The store needs both names exactly as written here. The last row of the table below owns a
// registry-like name ending in another number and still expects the store not to be served.
constexpr const char* registry = "org.gnome.evolution.dataserver.Sources5";
constexpr const char* factory = "org.gnome.evolution.dataserver.Calendar8";

// A store with a single calendar, so that a list of size one shows the calls reach the store the
// module opened.
struct OneCalendar final : CalendarStore {
  std::vector<StoredCalendar> calendars() override { return {{.title = "Home", .allowsChanges = true}}; }
  std::vector<StoredEvent> events(std::int64_t, std::int64_t) override { return {}; }
  void create(const std::string&, const std::string&, std::int64_t, std::int64_t, const std::string&) override {}
};

// The parameters are taken by value so that the coroutine's frame holds its own share of the
// counter. An asio awaitable starts suspended, so the count rises when the answer is awaited, not
// when the function is called.
asio::awaitable<bool> answer(bool served, std::shared_ptr<int> asked) {
  ++*asked;
  co_return served;
}

// A store reached through a bus that says `served`, and a module that opens `store` (or fails).
struct Reached {
  Reached(bool served, bool opens) {
    // The closures copy the shared counters instead of capturing `this`, so they don't depend on
    // where the `Reached` object lives. Both counters are initialised before the constructor's
    // body runs, although they are declared below it.
    EdsCalendar::Reach reach{.served = [served, asked = busAsked] { return answer(served, asked); },
                             .open = [opens, opened = opened]() -> std::unique_ptr<CalendarStore> {
                               // Counted before the outcome is decided, so a module that fails to
                               // open still counts as one attempt.
                               ++*opened;
                               if (!opens) return nullptr;
                               return std::make_unique<OneCalendar>();
                             }};
    calendar = std::make_shared<EdsCalendar>(std::move(reach));
  }
  std::shared_ptr<int> busAsked = std::make_shared<int>(0);
  std::shared_ptr<int> opened = std::make_shared<int>(0);
  std::shared_ptr<EdsCalendar> calendar;
};

TEST(EdsCalendar, TheModuleIsLoadedOnlyWhereTheBusServesTheStore) {
  struct Case {
    bool served;
    bool opens;
    bool granted;
    int opened;
  };
  // `opened` is the number of load attempts expected: none where the bus doesn't serve the store,
  // one where it does, whether or not the module then opens.
  const std::vector<Case> cases = {
      {.served = false, .opens = true, .granted = false, .opened = 0},
      {.served = true, .opens = false, .granted = false, .opened = 1},
      {.served = true, .opens = true, .granted = true, .opened = 1},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.served ? "served" : "not served") + (c.opens ? ", opens" : ", fails");
    asio::io_context io;
    Reached reached(c.served, c.opens);
    EXPECT_TRUE(reached.calendar->isUndetermined()) << label;
    EXPECT_EQ(awaitOn(io, reached.calendar->request()), c.granted) << label;
    // The second request has to repeat the first result from memory. The counters checked next
    // stay at one question to the bus and at most one load, even after a failed open.
    EXPECT_EQ(awaitOn(io, reached.calendar->request()), c.granted) << label << ", asked again";
    EXPECT_EQ(*reached.busAsked, 1) << label;
    EXPECT_EQ(*reached.opened, c.opened) << label;
    EXPECT_EQ(reached.calendar->isGranted(), c.granted) << label;
    EXPECT_FALSE(reached.calendar->isUndetermined()) << label;
    if (c.granted) {
      EXPECT_EQ(awaitOn(io, reached.calendar->calendars()).size(), 1u) << label;
      continue;
    }
    // Without a store, require() has to throw. Returning normally reaches ADD_FAILURE, which
    // records the failure and lets the remaining rows run.
    try {
      awaitOn(io, reached.calendar->require());
      ADD_FAILURE() << label << ": access was required without a store";
    } catch (const BrindletError& error) {
      EXPECT_EQ(error.description(), UnavailableCalendar::sentence()) << label;
    }
    EXPECT_EQ(*reached.opened, c.opened) << label << ": requiring loads nothing more";
  }
}

// The program named in `Exec` exits with a failure at once, so a row expecting `true` from service
// files alone can't owe it to a service that was started and kept running. The temporary stream
// closes at the end of the statement, which leaves the file complete for the bus.
void writeService(const std::filesystem::path& folder, const std::string& name) {
  std::ofstream(folder / (name + ".service")) << "[D-BUS Service]\nName=" << name << "\nExec=/bin/false\n";
}

// Whether the store is served on a bus of the test's own where the names in `owned` have an
// owner and those in `activatable` a service file.
bool servedWith(const std::vector<std::string>& owned, const std::vector<std::string>& activatable) {
  const testing::TempDir services;
  for (const std::string& name : activatable) writeService(services.path(), name);
  const testing::PrivateSessionBus bus(services.path());
  std::vector<std::unique_ptr<testing::NameOwner>> owners;
  for (const std::string& name : owned) owners.push_back(std::make_unique<testing::NameOwner>(name));
  asio::io_context io;
  return awaitOn(io, calendarStoreServed(BusClient::open(SdBusConnection::Kind::session, io.get_executor())));
}

TEST(EdsCalendar, TheStoreIsServedWhereBothItsServicesRunOrCanBeStarted) {
  BRINDLET_REQUIRE_SESSION_BUS();
  struct Case {
    std::vector<std::string> owned;
    std::vector<std::string> activatable;
    bool served;
  };
  // One of the two services is not enough, in whichever way it is available. Both are, even when
  // one is already running and the other can only be started.
  const std::vector<Case> cases = {
      {{}, {}, false},
      {{registry}, {}, false},
      {{}, {factory}, false},
      {{registry, factory}, {}, true},
      {{}, {registry, factory}, true},
      {{registry}, {factory}, true},
      {{"org.gnome.evolution.dataserver.AddressBook10"}, {"org.gnome.evolution.dataserver.Sources4"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(servedWith(c.owned, c.activatable), c.served)
        << c.owned.size() << " owned, " << c.activatable.size() << " activatable";
  }
  asio::io_context io;
  // A null client stands for a session without a bus and must give `false` rather than fail.
  EXPECT_FALSE(awaitOn(io, calendarStoreServed(nullptr))) << "without a bus";
}

}  // namespace
}  // namespace brindlet
