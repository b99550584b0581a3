// What the settings' fields ask of the computer through the application object: where it is
// (one lookup shared by the fields that ask while it runs), the devices present and a sound's
// preview, all away from the main thread, their answers back on it.
#include <gtest/gtest.h>

#include <asio/post.hpp>
#include <future>
#include <stdexcept>
#include <thread>

#include "app_fixture.h"
#include "base/brindlet_error.h"
#include "system/fakes/fake_location.h"

namespace brindlet {
namespace {

using testing::AppFixture;

// The networks a device setting offers, noting the thread that read them.
asio::awaitable<std::vector<std::string>> networks(DeviceKind kind, std::thread::id* readOn) {
  *readOn = std::this_thread::get_id();
  co_return kind == DeviceKind::wifiNetwork ? std::vector<std::string>{"Home", "Office"} : std::vector<std::string>{};
}

class FieldLookupsOfTheApp : public AppFixture {
 protected:
  FieldLookupsOfTheApp() {
    moreServices = [this](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor executor) {
      current = CurrentLocation::create(executor, location);
      if (hasLocation) services.currentLocation = current;
      services.deviceNames = [this](DeviceKind kind) { return networks(kind, &devicesReadOn); };
      services.playSound = [this](const std::string& sound) {
        played.push_back({sound, std::this_thread::get_id()});
        if (sound == "Nonesuch") throw BrindletError::message("Couldn't play the sound");
      };
    };
  }

  // Runs `work` on the services' thread and waits for it.
  template <typename Work>
  auto onServices(Work work) {
    // The task lives as long as the handler that keeps it: it may still be returning on the
    // services' thread when its result is here.
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    asio::post(serviceThread(), [task] { (*task)(); });
    return result.get();
  }

  struct Answer {
    std::optional<std::string> place;
    std::thread::id thread;
  };
  std::function<void(std::optional<std::string>)> recordInto(std::vector<Answer>& answers) {
    return [&answers](std::optional<std::string> place) { answers.push_back({std::move(place), std::this_thread::get_id()}); };
  }

  bool hasLocation = true;
  std::shared_ptr<testing::FakeLocation> location = std::make_shared<testing::FakeLocation>();
  std::shared_ptr<CurrentLocation> current;  // outlives the application object
  std::vector<std::pair<std::string, std::thread::id>> played;  // written on the services' thread
  std::thread::id devicesReadOn;  // written on the services' thread before the answer is posted
};

TEST_F(FieldLookupsOfTheApp, FieldsAskingTogetherShareOneLookupAnsweredOnTheMainThread) {
  AppModel& app = start();
  std::vector<Answer> answers;
  app.lookups().findLocation(recordInto(answers));
  app.lookups().findLocation(recordInto(answers));
  ASSERT_TRUE(until([&] { return onServices([&] { return location->pending.size(); }) == 1; }));
  onServices([&] { location->settle(LocationFix{52.370004, 4.8899996, 20}); });
  ASSERT_TRUE(until([&] { return answers.size() == 2; }));
  for (const Answer& answer : answers) {
    EXPECT_EQ(answer.place, "52.37000, 4.89000");
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
  }
  EXPECT_EQ(onServices([&] { return location->lookups; }), 1);

  // A lookup that finds nothing answers nothing; the next one asks again.
  app.lookups().findLocation(recordInto(answers));
  ASSERT_TRUE(until([&] { return onServices([&] { return location->pending.size(); }) == 1; }));
  onServices([&] { location->settle(std::nullopt); });
  ASSERT_TRUE(until([&] { return answers.size() == 3; }));
  EXPECT_EQ(answers.back().place, std::nullopt);
  EXPECT_EQ(onServices([&] { return location->lookups; }), 2);
}

TEST_F(FieldLookupsOfTheApp, AnAnswerArrivingAfterTheApplicationObjectIsGoneReachesNoOne) {
  AppModel& app = start();
  bool answered = false;
  app.lookups().findLocation([&](std::optional<std::string>) { answered = true; });
  ASSERT_TRUE(until([&] { return onServices([&] { return location->pending.size(); }) == 1; }));
  model.reset();
  onServices([&] { location->settle(LocationFix{1, 2, 20}); });
  runQueuedWork();
  EXPECT_FALSE(answered);
}

TEST_F(FieldLookupsOfTheApp, WithoutALocationServiceTheAnswerIsNothing) {
  hasLocation = false;
  AppModel& app = start();
  std::vector<Answer> answers;
  app.lookups().findLocation(recordInto(answers));
  ASSERT_TRUE(until([&] { return answers.size() == 1; }));
  EXPECT_EQ(answers[0].place, std::nullopt);
}

TEST_F(FieldLookupsOfTheApp, DevicesAreReadOnTheServicesThreadAndAnsweredOnTheMainThread) {
  AppModel& app = start();
  std::vector<std::pair<std::vector<std::string>, std::thread::id>> answers;
  app.lookups().findDevices(DeviceKind::wifiNetwork, [&](std::vector<std::string> names) {
    answers.emplace_back(std::move(names), std::this_thread::get_id());
  });
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(until([&] { return answers.size() == 1; }));
  EXPECT_EQ(answers[0].first, (std::vector<std::string>{"Home", "Office"}));
  EXPECT_EQ(answers[0].second, std::this_thread::get_id());
  EXPECT_EQ(devicesReadOn, onServices([] { return std::this_thread::get_id(); }));
}

TEST_F(FieldLookupsOfTheApp, ASoundIsPreviewedOnTheServicesThreadAndOneThatCantPlayStaysSilent) {
  AppModel& app = start();
  app.lookups().previewSound("Nonesuch");
  app.lookups().previewSound("Glass");
  ASSERT_TRUE(until([&] { return onServices([&] { return played.size(); }) == 2; }));
  const auto [sound, thread] = onServices([&] { return played.back(); });
  EXPECT_EQ(sound, "Glass");
  EXPECT_NE(thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace brindlet
