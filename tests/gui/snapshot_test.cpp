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

#include "gui/snapshot/snapshot.h"
#include "gui_application.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::optional<int> status;
  std::string printed;
  qint64 milliseconds = 0;
};

using namespace std::chrono_literals;

// The tests' scenes settle this long before they are drawn.
constexpr auto settle = 100ms;

const std::vector<Snapshot::Scene> scenes = {
    {.name = "label", .size = QSize(200, 100), .make = [](const std::vector<std::string>&) {
       return std::make_unique<QLabel>(QStringLiteral("Hello"));
     }}};

Outcome snapshot(const std::vector<std::string>& arguments, bool dark = false) {
  testing::ensureGuiApplication();
  Outcome outcome;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  ::testing::internal::CaptureStdout();
  const auto window = Snapshot::run(arguments, scenes, dark, [&](int status) {
    outcome.status = status;
    loop.quit();
  }, settle);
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
  EXPECT_EQ(picture.size(), QSize(400, 200));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);

  const std::string dark = (dir.path() / "dark.png").string();
  EXPECT_EQ(snapshot({"label", dark}, true).status, 0);
  EXPECT_EQ(qAlpha(QImage(QString::fromStdString(dark)).pixel(0, 0)), 255);
}

TEST(Snapshot, UsageUnknownScenesAndWriteFailures) {
  const std::string usage =
      "Usage: snapshot editor <example id> out.png [open] | gallery|permissions|plugins out.png\n";
  EXPECT_EQ(snapshot({}).printed, usage);
  const Outcome alone = snapshot({"label"});
  EXPECT_EQ(alone.status, 64);
  EXPECT_EQ(alone.printed, usage);
  const Outcome unknown = snapshot({"gallery", "out.png"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.printed, "Unknown scene \u201Cgallery\u201D\n");

  testing::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  const std::string path = (dir.path() / "file" / "out.png").string();
  const Outcome failed = snapshot({"label", path});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.printed, "Couldn't write " + path + "\n");
}

TEST(Snapshot, OnlyTheExactWordDarkIsDark) {
  EXPECT_TRUE(Snapshot::isDark("dark"));
  for (const char* other : {"Dark", "light", "", static_cast<const char*>(nullptr)}) EXPECT_FALSE(Snapshot::isDark(other));
}

}  // namespace
}  // namespace brindlet
