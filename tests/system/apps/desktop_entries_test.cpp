// Installed apps from desktop entries in temporary XDG folders.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "apps/desktop_entries.h"
#include "engine/base/scoped_environment.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

void writeEntry(const fs::path& folder, const std::string& file, const std::string& contents) {
  fs::create_directories(folder);
  std::ofstream(folder / file) << contents;
}

TEST(DesktopEntries, FoldersFollowTheDataDirectories) {
  testing::ScopedEnvironment home("XDG_DATA_HOME", "/data/home");
  testing::ScopedEnvironment dirs("XDG_DATA_DIRS", "/a:relative/b::/c/");
  EXPECT_EQ(DesktopEntries::applicationFolders(),
            (std::vector<fs::path>{"/data/home/applications", "/a/applications", "/c/applications"}));
  testing::ScopedEnvironment relativeHome("XDG_DATA_HOME", "relative");
  testing::ScopedEnvironment noDirs("XDG_DATA_DIRS", nullptr);
  testing::ScopedEnvironment user("HOME", "/home/ann");
  EXPECT_EQ(DesktopEntries::applicationFolders(),
            (std::vector<fs::path>{"/home/ann/.local/share/applications",
                                   "/usr/local/share/applications", "/usr/share/applications"}));
}

TEST(DesktopEntries, ReadsTheNameOfTheEntryGroupOnly) {
  testing::TempDir dir;
  writeEntry(dir.path(), "org.example.Editor.desktop",
             "# comment\n[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\nName = Text\\sEditor\n"
             "[Desktop Action new]\nName=New Window\n");
  writeEntry(dir.path(), "gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
  writeEntry(dir.path(), "nameless.desktop", "[Desktop Entry]\nExec=true\n[Other]\nName=Late\n");
  writeEntry(dir.path(), "notes.txt", "[Desktop Entry]\nName=Notes\n");
  writeEntry(dir.path() / "sub", "deep.desktop", "[Desktop Entry]\nName=Deep\n");
  EXPECT_EQ(DesktopEntries::appsIn(dir.path()),
            (std::vector<DesktopEntries::App>{{"Gone", "gone", true}, {"Text Editor", "org.example.Editor"}}));
  EXPECT_TRUE(DesktopEntries::appsIn(dir / "missing").empty());
}

TEST(DesktopEntries, OnlyIdsThatStayInTheirFolderAreLookedUp) {
  testing::TempDir dir;
  writeEntry(dir / "applications", "firefox.desktop", "[Desktop Entry]\nName=Firefox\n");
  writeEntry(dir.path(), "outside.desktop", "[Desktop Entry]\nName=Outside\n");
  const std::vector<fs::path> folders{dir / "empty", dir / "applications"};
  EXPECT_TRUE(DesktopEntries::isInstalled("firefox", folders));
  for (const char* id : {"", "chrome", "../outside", ".hidden", "a/b", "..", "fire..fox"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(DesktopEntries::isInstalled(id, folders));
  }
}

}  // namespace
}  // namespace brindlet
