// Which systemd units stand for an app starting or ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/scoped_environment.h"
#include "linux/systemd_app_units.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

TEST(SystemdAppUnits, OnlyScopesAndServicesOfInstalledAppsAreApps) {
  testing::TempDir data;
  std::filesystem::create_directories(data.path() / "applications");
  std::ofstream(data.path() / "applications" / "org.example.Editor.desktop")
      << "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\n";
  testing::ScopedEnvironment home("XDG_DATA_HOME", data.path().c_str());
  testing::ScopedEnvironment dirs("XDG_DATA_DIRS", (data.path() / "none").c_str());
  testing::ScopedEnvironment all("LC_ALL", "C.UTF-8");

  const AppEvent editor{"launched", "Editor", "org.example.Editor"};
  const struct {
    const char* unit;
    std::optional<AppEvent> event;
  } cases[] = {
      {"app-gnome-org.example.Editor-4242.scope", editor},
      {"app-org.example.Editor@8c1f.service", editor},
      {"app-flatpak-org.example.Editor-77.scope", editor},
      {"app-org.example.Editor.slice", std::nullopt},        // a slice holds apps, it isn't one
      {"app-gnome-org.example.Other-12.scope", std::nullopt},  // no such entry
      {"session-2.scope", std::nullopt},
      {"dbus.service", std::nullopt},
  };
  for (const auto& [unit, event] : cases) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(appEventOfUnit(unit, "launched"), event);
  }
  // The app is named as the person's desktop names it.
  testing::ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(appEventOfUnit("app-org.example.Editor@8c1f.service", "quit"),
            (AppEvent{"quit", "Bearbeiter", "org.example.Editor"}));
}

}  // namespace
}  // namespace brindlet
