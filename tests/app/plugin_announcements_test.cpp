// Plugin announcements that come faster than the application object takes them in.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/application/problems_on_stderr.h"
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

// The plugins' problems reach standard error as every other problem does: each once, after the
// program's name, though the host reports its list again with each change.
TEST_F(PluginAnnouncements, ATurnedAwayAnnouncementIsWrittenToStandardErrorOnce) {
  AppModel& app = started();
  std::vector<std::string> lines;
  ProblemsOnStandardError problems(app.session(), app.plugins(), [&lines](const std::string& line) { lines.push_back(line); });
  const std::string oversized = R"({"id":"big","name":")" + std::string(PluginManifest::largestFile, 'x') + R"("})";
  bus->post(std::string(PluginProtocol::announce), oversized);
  ASSERT_TRUE(until([&] { return !lines.empty(); }));
  bus->post(std::string(PluginProtocol::announce), R"({"id":"9","name":"Nine"})");
  ASSERT_TRUE(until([&] { return app.plugins().problems().size() == 2; }));
  runQueuedWork();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Brindlet: A plugin wasn't added: its announcement is larger than 1 MB, the most a manifest may be.",
                       "Brindlet: " + app.plugins().problems()[1]}));
}

}  // namespace
}  // namespace brindlet
