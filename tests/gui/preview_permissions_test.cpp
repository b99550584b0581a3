// The scenes' permissions: each card of the permissions page shows its fixed status, and an
// editor whose macro needs one that is missing shows the banner, as the application does.
#include <gtest/gtest.h>

#include <QEventLoop>

#include <map>

#include "gui/gui_application.h"
#include "gui/kit/symbol_label.h"
#include "gui/snapshot/editor_scenes.h"
#include "gui/snapshot/settings_scenes.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// Draws the scene into a file and gives its window, still open.
std::unique_ptr<QWidget> drawn(const std::vector<std::string>& arguments, const Snapshot::Scene& scene) {
  QEventLoop loop;
  // Empty until the scene reports its end, which keeps "not finished" apart from an exit status of
  // 0.
  std::optional<int> status;
  ::testing::internal::CaptureStdout();
  // The callback sets status before it quits the loop, because it may run before Snapshot::run
  // returns, when there is no running loop to quit.
  auto window = Snapshot::run(arguments, {scene}, false, [&](int ended) {
    status = ended;
    loop.quit();
  }, 100ms);
  // Entered only if the scene hasn't ended yet: a quit sent before exec() is lost, and the loop
  // would then wait for one that never comes.
  if (!status) loop.exec();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  return window;
}

// Draws the page, then reads the state label inside each card, found by the card's id.
TEST(PreviewPermissions, ThePermissionsPageShowsEachCardsStatus) {
  testing::ensureGuiApplication();
  testing::TempDir dir;
  const auto window = drawn({"permissions", (dir.path() / "permissions.png").string()}, Snapshot::SettingsScenes::permissions());
  ASSERT_NE(window, nullptr);
  std::map<std::string, std::string> shown;
  // Asserting inside the loop names the id whose card or label is missing, before either is used.
  for (const char* id : {"notifications", "accessibility", "inputMonitoring", "calendars", "location"}) {
    const auto* card = window->findChild<QWidget*>(QStringLiteral("permission-") + QString::fromLatin1(id));
    ASSERT_NE(card, nullptr) << id;
    const auto* state = card->findChild<SymbolLabel*>(QStringLiteral("permission-state"));
    ASSERT_NE(state, nullptr) << id;
    shown[id] = state->text()->text().toStdString();
  }
  // Compared as one map, so a failure prints all five statuses together. The calendars card
  // explains itself in a sentence instead of saying allowed or not.
  EXPECT_EQ(shown, (std::map<std::string, std::string>{{"notifications", "Allowed"},
                                                       {"accessibility", "Not allowed"},
                                                       {"inputMonitoring", "Allowed"},
                                                       {"calendars", "No calendar store on this computer"},
                                                       {"location", "Allowed"}}));
}

// Opens the editor scene on its textExpansion macro and looks for the banner and for the entries
// within it.
TEST(PreviewPermissions, AnEditorWhoseMacroNeedsAMissingPermissionShowsTheBanner) {
  testing::ensureGuiApplication();
  testing::TempDir dir;
  const auto window = drawn({"editor", "textExpansion", (dir.path() / "editor.png").string()}, Snapshot::EditorScenes::editor());
  ASSERT_NE(window, nullptr);
  const auto* banner = window->findChild<QWidget*>(QStringLiteral("permission-banner"));
  ASSERT_NE(banner, nullptr);
  // isVisible needs every parent shown as well, so it relies on drawn handing the window back
  // still open.
  EXPECT_TRUE(banner->isVisible());
  // The entries agree with the statuses on the permissions page: accessibility is "Not allowed"
  // and is listed, while inputMonitoring is "Allowed" and must be left out.
  EXPECT_NE(banner->findChild<QWidget*>(QStringLiteral("banner-accessibility")), nullptr);
  EXPECT_EQ(banner->findChild<QWidget*>(QStringLiteral("banner-inputMonitoring")), nullptr) << "it is allowed";
}

}  // namespace
}  // namespace brindlet
