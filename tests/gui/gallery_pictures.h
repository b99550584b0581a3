#pragma once
// Drawing one view through the snapshot machinery in the light and the dark appearance, as the
// gallery tests do. The pictures land in BRINDLET_GALLERY_DIR when it is set (to look at them),
// otherwise in a temporary folder; they are read back, light first.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>

#include <cstdlib>
#include <optional>
#include <vector>

#include "gui/snapshot/snapshot.h"
#include "gui/theme/appearance.h"
#include "support/temp_dir.h"

namespace brindlet::testing {

inline std::vector<QImage> drawLightAndDark(const Snapshot::Scene& scene) {
  TempDir temp;
  const char* wanted = std::getenv("BRINDLET_GALLERY_DIR");
  const std::filesystem::path folder = wanted != nullptr ? std::filesystem::path(wanted) : temp.path();
  std::vector<QImage> pictures;
  for (const bool dark : {false, true}) {
    const std::string path = (folder / (scene.name + (dark ? "-dark.png" : "-light.png"))).string();
    std::optional<int> status;
    QEventLoop loop;
    ::testing::internal::CaptureStdout();
    const auto window = Snapshot::run({scene.name, path}, {scene}, dark, [&](int ended) {
      status = ended;
      loop.quit();
    });
    if (!status) loop.exec();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    pictures.emplace_back(QString::fromStdString(path));
  }
  Theme::apply(Theme::Appearance::light);
  return pictures;
}

}  // namespace brindlet::testing
