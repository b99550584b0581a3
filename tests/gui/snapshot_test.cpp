// Drawing a scene off-screen into a PNG: the wait, the size, the appearance and the messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ranges>
#include <string_view>
#include <vector>

#include "gui/snapshot/snapshot.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "gui_application.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Runs Snapshot::run inside the test process on two small label scenes and checks what a caller of
// the command would see. The snapshot() helper starts a run, waits for its callback if need be and
// returns the status, the captured output and the time taken as one Outcome. Tests that write a
// picture do so in a temporary folder, and some load it back. The "tinted" scene's maker also
// leaves the appearance it met in the shared madeIn, which has to be cleared before each run that
// reads it.
struct Outcome {
  std::optional<int> status;
  std::string printed;
  qint64 milliseconds = 0;
};

using namespace std::chrono_literals;

// The tests' scenes settle this long before they are drawn.
constexpr auto settle = 100ms;

// The appearance the "tinted" scene's view was made in.
std::optional<Theme::Appearance> madeIn;

// The order and the argument texts here make up the usage line expected below. "label" gives no
// arguments and is still listed as "label out.png".
const std::vector<Snapshot::Scene> scenes = {
    {.name = "label", .size = QSize(200, 100), .make = [](const std::vector<std::string>&) {
       return std::make_unique<QLabel>(QStringLiteral("Hello"));
     }},
    {.name = "tinted", .arguments = "out.png [word]", .size = QSize(200, 100), .make = [](const std::vector<std::string>&) {
       auto label = std::make_unique<QLabel>(QStringLiteral("Hello"));
       madeIn = Theme::appearanceOf(*label);
       return label;
     }}};

Outcome snapshot(const std::vector<std::string>& arguments, bool dark = false) {
  testing::ensureGuiApplication();
  Outcome outcome;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  ::testing::internal::CaptureStdout();
  // The callback may come before run() returns, as well as later from the event loop. The result
  // is held in a local so that it lasts until the wait is over.
  const auto window = Snapshot::run(arguments, scenes, dark, [&](int status) {
    outcome.status = status;
    loop.quit();
  }, settle);
  // A quit() made before exec() has no effect on it, so entering the loop with the status already
  // set would wait for a callback that has been and gone.
  if (!outcome.status) loop.exec();
  outcome.printed = ::testing::internal::GetCapturedStdout();
  outcome.milliseconds = clock.elapsed();
  return outcome;
}

TEST(Snapshot, DrawsTheSceneAfterItSettlesAndSaysWhere) {
  testing::TempDir dir;
  const std::string light = (dir.path() / "light.png").string();
  Outcome drawn = snapshot({"label", light});
  EXPECT_EQ(drawn.status, 0);
  EXPECT_EQ(drawn.printed, "Wrote " + light + "\n");
  EXPECT_GE(drawn.milliseconds, settle.count()) << "drawn once the scene has settled";
  const QImage picture(QString::fromStdString(light));
  // Two picture pixels for each unit of the scene's 200 by 100, in both directions.
  EXPECT_EQ(picture.size(), QSize(400, 200));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);

  const std::string dark = (dir.path() / "dark.png").string();
  EXPECT_EQ(snapshot({"label", dark}, true).status, 0);
  EXPECT_EQ(qAlpha(QImage(QString::fromStdString(dark)).pixel(0, 0)), 255);
}

TEST(Snapshot, UsageUnknownScenesAndWriteFailures) {
  const std::string usage = "Usage: snapshot label out.png | tinted out.png [word]\n";
  EXPECT_EQ(snapshot({}).printed, usage);
  const Outcome alone = snapshot({"label"});
  EXPECT_EQ(alone.status, 64);
  EXPECT_EQ(alone.printed, usage);
  const Outcome unknown = snapshot({"gallery", "out.png"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.printed, "Unknown scene \u201Cgallery\u201D\n");

  testing::TempDir dir;
  // A plain file stands where the path needs a folder, so out.png can't be created whatever the
  // user's permissions.
  std::ofstream(dir.path() / "file") << "x";
  const std::string path = (dir.path() / "file" / "out.png").string();
  const Outcome failed = snapshot({"label", path});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.printed, "Couldn't write " + path + "\n");
}

// What a view draws once, as it is made, is drawn in the scene's appearance.
TEST(Snapshot, TheViewIsMadeInTheAppearanceItIsDrawnIn) {
  testing::TempDir dir;
  for (const bool dark : {true, false}) {
    // Without this, the value from the pass before could hide a maker that was not called.
    madeIn.reset();
    EXPECT_EQ(snapshot({"tinted", (dir.path() / "tinted.png").string()}, dark).status, 0);
    EXPECT_EQ(madeIn, dark ? Theme::Appearance::dark : Theme::Appearance::light);
  }
}

// The usage line lists every scene of the program, each named first, in the list's order.
TEST(Snapshot, TheUsageLineListsEveryScene) {
  const std::string prefix = "Usage: snapshot ";
  const std::string line = Snapshot::usage(Snapshot::scenes());
  // Stops here if the prefix is missing, as substr() below throws when the line is shorter than
  // the prefix.
  ASSERT_TRUE(line.starts_with(prefix));
  std::vector<std::string> named;
  for (const auto& entry : std::views::split(std::string_view(line).substr(prefix.size()), std::string_view(" | "))) {
    const std::string_view words(entry.begin(), entry.end());
    // Keeps what comes before the first space: "tinted out.png [word]" gives "tinted". An entry
    // without a space is kept whole.
    named.emplace_back(words.substr(0, words.find(' ')));
  }
  std::vector<std::string> listed;
  for (const Snapshot::Scene& scene : Snapshot::scenes()) listed.push_back(scene.name);
  EXPECT_EQ(named, listed);
  // Two empty lists would be equal too, so the list must also have a least length.
  EXPECT_GE(listed.size(), 12u);
}

TEST(Snapshot, OnlyTheExactWordDarkIsDark) {
  EXPECT_TRUE(Snapshot::isDark("dark"));
  // The cast gives the null the same type as the other entries, which the braced list needs to be
  // deduced.
  for (const char* other : {"Dark", "light", "", static_cast<const char*>(nullptr)}) EXPECT_FALSE(Snapshot::isDark(other));
}

}  // namespace
}  // namespace brindlet
