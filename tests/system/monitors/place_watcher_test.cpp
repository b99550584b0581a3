// Arriving at and leaving watched places, and the one-shot lookup of where the computer is.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fakes/fake_location.h"
#include "engine/run/io_driver.h"
#include "monitors/place_watcher.h"
#include "state/current_location.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// A place of radius 100 m at 52.37, 4.89, and points due north of it (1 m of latitude there
// is 1/111194.9 degrees on our Earth of diameter 12742 km).
const WatchedPlace dam{"52.37000,4.89000,100", 52.37, 4.89, 100};
LocationFix metresNorth(double metres) {
  return {52.37 + metres / 111194.92664455873, 4.89, 10};
}

class PlaceWatcherTest : public ::testing::Test {
 protected:
  std::vector<std::string> at(double metres, double accuracy = 10) {
    LocationFix fix = metresNorth(metres);
    fix.accuracy = accuracy;
    location->move(fix);
    driver.drain();
    std::vector<std::string> lines;
    for (const TriggerEvent& e : events) lines.push_back(e.type() + " " + Value(e.payload()).jsonString());
    events.clear();
    return lines;
  }
  void configure(std::set<WatchedPlace> places) {
    watcher->configure(std::move(places));
    driver.drain();
  }

  testing::IoDriver driver;
  std::shared_ptr<testing::FakeLocation> location = std::make_shared<testing::FakeLocation>();
  std::vector<TriggerEvent> events;
  std::shared_ptr<PlaceWatcher> watcher = PlaceWatcher::create(
      driver.io.get_executor(), location, [] { return Timestamp(1'700'000'000s); },
      [this](TriggerEvent e) { events.push_back(std::move(e)); });
};

TEST_F(PlaceWatcherTest, TheFirstFixLearnsThenLeavingNeedsMoreThanArriving) {
  configure({dam});
  ASSERT_TRUE(location->isUpdating());
  EXPECT_TRUE(at(80).empty());   // inside is learned
  EXPECT_TRUE(at(120).empty());  // within 130 m
  EXPECT_TRUE(at(131, -1).empty());  // an invalid fix is ignored
  EXPECT_EQ(at(131), (std::vector<std::string>{
                         R"(location {"distance":131,"event":"left","place":"52.37000,4.89000,100"})"}));
  EXPECT_TRUE(at(101).empty());
  EXPECT_EQ(at(99), (std::vector<std::string>{
                         R"(location {"distance":99,"event":"arrived","place":"52.37000,4.89000,100"})"}));

  // Another radius is another key: it starts again without knowledge; the kept place keeps
  // what is known of it.
  const WatchedPlace wider{"52.37000,4.89000,500", 52.37, 4.89, 500};
  configure({dam, wider});
  EXPECT_EQ(at(200), (std::vector<std::string>{
                         R"(location {"distance":200,"event":"left","place":"52.37000,4.89000,100"})"}));
  configure({wider});
  configure({dam, wider});
  EXPECT_TRUE(at(20).empty());  // the place that was dropped learns again
}

TEST_F(PlaceWatcherTest, FollowsTheLocationOnlyWithPlacesAndWhileLocationIsAllowed) {
  location->accuracy = 0;
  configure({dam});
  EXPECT_FALSE(location->isUpdating());

  location->availabilityChanged(6);  // switched on in the settings
  driver.drain();
  EXPECT_TRUE(location->isUpdating());
  configure({dam});
  EXPECT_EQ(location->starts, 1);

  location->availabilityChanged(std::nullopt);  // the service went away
  driver.drain();
  EXPECT_FALSE(location->isUpdating());
  location->availabilityChanged(8);
  driver.drain();
  configure({});
  EXPECT_FALSE(location->isUpdating());
  EXPECT_EQ(location->starts, 2);
  EXPECT_EQ(location->stops, 2);
  EXPECT_EQ(location->availability.size(), 1u);
}

TEST(CurrentLocation, LookupsWaitingTogetherShareOneAnswer) {
  testing::IoDriver driver;
  auto location = std::make_shared<testing::FakeLocation>();
  auto current = CurrentLocation::create(driver.io.get_executor(), location);
  std::vector<std::optional<std::string>> answers;
  auto record = [&](std::optional<std::string> text) { answers.push_back(std::move(text)); };
  current->find(record);
  current->find(record);
  driver.drain();
  EXPECT_EQ(location->lookups, 1);
  location->settle(LocationFix{52.370004, 4.8899996, 20});
  driver.drain();
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"52.37000, 4.89000", "52.37000, 4.89000"}));

  current->find(record);
  driver.drain();
  location->settle(std::nullopt);
  driver.drain();
  EXPECT_EQ(location->lookups, 2);
  EXPECT_EQ(answers.back(), std::nullopt);
}

}  // namespace
}  // namespace brindlet
