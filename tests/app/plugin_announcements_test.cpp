// Plugin announcements that come faster than the application object takes them in.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <string>

#include "app_fixture.h"
#include "plugins/plugin_protocol.h"

namespace brindlet {
namespace {

class PluginAnnouncements : public testing::AppFixture {
 protected:
  // The application, once its plugin host listens.
  AppModel& started() {
    moreServices = [&](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor) {
      host = services.plugins;
    };
    AppModel& app = start();
    EXPECT_TRUE(until([&] {
      const auto posted = bus->posted();
      return std::any_of(posted.begin(), posted.end(),
                         [](const FakeBus::Posted& p) { return p.name == PluginProtocol::hello; });
    }));
    runQueuedWork();
    return app;
  }

  std::shared_ptr<PluginHost> host;
};

TEST_F(PluginAnnouncements, ABurstWhileTheMainThreadIsBusyRebuildsTheCatalogueOnceFromTheLastList) {
  AppModel& app = started();
  QSignalSpy rebuilt(&app, &AppModel::registryChanged);

  // Each plugin and each bad announcement changes the host's lists; this thread takes in none
  // of the changes until the host has handled them all.
  constexpr int plugins = 30;
  for (int i = 0; i < plugins; ++i) {
    const std::string number = std::to_string(i);
    bus->post(std::string(PluginProtocol::announce), R"({"id":"p)" + number + R"(","events":[{"key":"e"}]})");
    bus->post(std::string(PluginProtocol::announce), R"({"name":"Broken )" + number + R"("})");
  }
  ASSERT_EQ(asio::co_spawn(serviceThread(), host->plugins(), asio::use_future).get().size(), std::size_t{plugins});

  ASSERT_TRUE(until([&] { return app.plugins().installed().size() == plugins; }));
  runQueuedWork();
  EXPECT_EQ(rebuilt.count(), 1);
  EXPECT_NE(app.registry().trigger("plugin:p29.e"), nullptr);
}

TEST_F(PluginAnnouncements, OneTurnedAwayShowsItsProblemAndLeavesTheCatalogueAlone) {
  AppModel& app = started();
  QSignalSpy rebuilt(&app, &AppModel::registryChanged);
  bus->post(std::string(PluginProtocol::announce), R"({"id":"9"})");
  ASSERT_TRUE(until([&] { return !app.plugins().problems().empty(); }));
  runQueuedWork();
  EXPECT_EQ(rebuilt.count(), 0);
}

}  // namespace
}  // namespace brindlet
