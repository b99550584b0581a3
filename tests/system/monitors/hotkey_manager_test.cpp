// Registering the application's whole map of shortcuts, the numbers they get, and presses.
#include <gtest/gtest.h>

#include <asio/post.hpp>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/run/io_driver.h"
#include "linux/x11_hotkey_grabs.h"
#include "monitors/hotkey_manager.h"

namespace brindlet {
namespace {

// Grabs that refuse the key codes the test names, and presses the test makes.
class FakeHotkeyGrabs final : public HotkeyGrabs {
 public:
  bool available() override { return true; }
  bool grab(unsigned number, const Hotkey& hotkey) override {
    ++grabCalls;
    if (refusedKeys.contains(hotkey.keyCode)) return false;
    grabbed.emplace(number, hotkey);
    return true;
  }
  void ungrabAll() override {
    grabbed.clear();
    ++ungrabs;
  }
  void watch(asio::any_io_executor executor, std::function<void(unsigned)> handler) override {
    ++watches;
    executor_ = std::move(executor);
    pressed_ = std::move(handler);
  }
  void press(unsigned number) {
    asio::post(executor_, [handler = pressed_, number] { handler(number); });
  }

  std::set<std::uint32_t> refusedKeys;
  std::map<unsigned, Hotkey> grabbed;
  int grabCalls = 0;
  int ungrabs = 0;
  int watches = 0;

 private:
  asio::any_io_executor executor_;
  std::function<void(unsigned)> pressed_;
};

struct HotkeyManagerTest : ::testing::Test {
  testing::IoDriver driver;
  std::shared_ptr<FakeHotkeyGrabs> grabs = std::make_shared<FakeHotkeyGrabs>();
  std::vector<std::pair<Uuid, Hotkey>> presses;
  std::vector<std::string> problems;
  std::shared_ptr<HotkeyManager> manager = HotkeyManager::create(
      grabs, driver.io.get_executor(),
      [this](Uuid id, Hotkey hotkey) { presses.emplace_back(id, std::move(hotkey)); },
      [this](std::string text) { problems.push_back(std::move(text)); });

  // Three ids in the map's order, the second's key refused by the system.
  const Uuid first = *Uuid::parse("00000000-0000-0000-0000-000000000001");
  const Uuid second = *Uuid::parse("00000000-0000-0000-0000-000000000002");
  const Uuid third = *Uuid::parse("00000000-0000-0000-0000-000000000003");
  const std::map<Uuid, Hotkey> three = {{first, Hotkey{49, 0xC0000, "\u2303\u2325Space"}},
                                        {second, Hotkey{0, 0x100000, "\u2318A"}},
                                        {third, Hotkey{122, 0, "F1"}}};
};

TEST_F(HotkeyManagerTest, NumbersAreUsedUpOnlyByTakenHotkeysAndPressesReachTheirIds) {
  grabs->refusedKeys = {0};
  EXPECT_EQ(manager->registerHotkeys(three), std::vector<Uuid>{second});
  ASSERT_EQ(grabs->grabbed.size(), 2u);
  EXPECT_EQ(grabs->grabbed.at(1), three.at(first));
  EXPECT_EQ(grabs->grabbed.at(2), three.at(third));

  grabs->press(2);
  grabs->press(3);  // a number without a registration does nothing
  grabs->press(1);
  driver.drain();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0], std::make_pair(third, three.at(third)));
  EXPECT_EQ(presses[1], std::make_pair(first, three.at(first)));
}

TEST_F(HotkeyManagerTest, TheSameMapKeepsReportingItsRefusalsAndANewMapReplacesEveryGrab) {
  grabs->refusedKeys = {0};
  manager->registerHotkeys(three);
  const int grabCalls = grabs->grabCalls;
  // The refusals of the registration that made the map, without asking the system again.
  EXPECT_EQ(manager->registerHotkeys(three), std::vector<Uuid>{second});
  EXPECT_EQ(grabs->grabCalls, grabCalls);
  EXPECT_EQ(grabs->ungrabs, 1);

  grabs->refusedKeys.clear();
  const std::map<Uuid, Hotkey> one = {{third, three.at(third)}};
  EXPECT_TRUE(manager->registerHotkeys(one).empty());
  EXPECT_EQ(grabs->ungrabs, 2);
  EXPECT_EQ(grabs->grabbed, (std::map<unsigned, Hotkey>{{1, three.at(third)}}));  // from 1 again

  EXPECT_TRUE(manager->registerHotkeys({}).empty());
  EXPECT_TRUE(grabs->grabbed.empty());
  grabs->press(1);
  driver.drain();
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(grabs->watches, 1);
}

TEST_F(HotkeyManagerTest, AHotkeyAnotherProgramHoldsIsSaidOnceOnStandardErrorWhateverAsksForIt) {
  grabs->refusedKeys = {0};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(manager->registerHotkeys(three), std::vector<Uuid>{second});
  // Registered again with another map that still holds it: not said again.
  EXPECT_EQ(manager->registerHotkeys({{second, three.at(second)}}), std::vector<Uuid>{second});
  // The same combination refused for another id (a shortcut tried out, then the macro's own
  // trigger taking it over): the same sentence, not said again.
  EXPECT_EQ(manager->registerHotkeys({{third, three.at(second)}}), std::vector<Uuid>{third});
  // Another combination refused for the same trigger is a new conflict.
  EXPECT_EQ(manager->registerHotkeys({{second, Hotkey{0, 0x40000, "\u2303A"}}}), std::vector<Uuid>{second});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The keyboard shortcut Ctrl+A is already taken by another program, so it won't start its macro.\n"
            "The keyboard shortcut Super+A is already taken by another program, so it won't start its macro.\n");
  EXPECT_TRUE(problems.empty());
}

TEST_F(HotkeyManagerTest, WithoutAnX11DisplayEveryHotkeyIsRefusedAndThatIsSaidOnce) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  auto x11 = HotkeyManager::create(std::make_shared<X11HotkeyGrabs>(), driver.io.get_executor(),
                                   [](Uuid, Hotkey) {},
                                   [this](std::string text) { problems.push_back(std::move(text)); });
  EXPECT_TRUE(x11->registerHotkeys({}).empty());
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(x11->registerHotkeys(three), (std::vector<Uuid>{first, second, third}));
  EXPECT_EQ(x11->registerHotkeys({{first, three.at(first)}}), std::vector<Uuid>{first});
  EXPECT_EQ(problems, std::vector<std::string>{"Brindlet can only use keyboard shortcuts on an X11 "
                                               "desktop, so shortcuts won't start macros here."});
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace brindlet
