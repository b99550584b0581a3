// The "sidebar" scene draws the main window over its six sample macros, light and dark, with
// the selected macro in the editor.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>

#include "gui/gui_application.h"
#include "gui/snapshot/main_window_scenes.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/appearance.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

TEST(SidebarScene, DrawsTheWindowLightAndDark) {
  testing::ensureGuiApplication();
  testing::TempDir dir;
  for (const bool dark : {false, true}) {
    const std::string path = (dir.path() / (dark ? "dark.png" : "light.png")).string();
    QEventLoop loop;
    std::optional<int> status;
    ::testing::internal::CaptureStdout();
    const auto window = Snapshot::run({"sidebar", path}, {Snapshot::MainWindowScenes::sidebar()}, dark, [&](int ended) {
      status = ended;
      loop.quit();
    }, 100ms);
    if (!status) loop.exec();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Wrote " + path + "\n");
    EXPECT_EQ(status, 0);
    const QImage picture(QString::fromStdString(path));
    EXPECT_EQ(picture.size(), QSize(2000, 1280));
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("macroEditor")), nullptr);
    // Only the shortcut, which has no keys yet, is marked as needing setting up: the agent's
    // macro starts from a built-in plugin's trigger, there as in the application.
    auto* scene = window->findChild<PreviewScene*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> needingSetup;
    for (const Macro& macro : scene->model().macros()) {
      if (macro.isEnabled && !scene->model().questions().issues(macro).empty()) needingSetup.push_back(macro.name);
    }
    EXPECT_EQ(needingSetup, std::vector<std::string>{"Shortcut"});
  }
  // The tests after this one draw in the light appearance.
  Theme::apply(Theme::Appearance::light);
}

}  // namespace
}  // namespace brindlet
