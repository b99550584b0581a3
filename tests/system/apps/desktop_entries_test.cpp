// Installed apps from desktop entries in temporary XDG folders.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "apps/current_desktop.h"
#include "apps/desktop_entries.h"
#include "linux/desktop_entry_apps.h"
#include "engine/base/scoped_environment.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Checks how desktop entries on disk become apps: which folders are searched, how names are read
// and localized, which ids may be looked up, which folder wins and what a desktop lists. Tests
// write small entries into a temporary folder with this helper, which creates the folder when
// needed and replaces a file of the same name. They then hand the lookup that folder, or steer it
// there through scoped environment variables, and compare the result with literals. Reading an
// entry, merging folders and deciding what is listed are separate steps, so an entry can be read
// and still not be listed.
void writeEntry(const fs::path& folder, const std::string& file, const std::string& contents) {
  fs::create_directories(folder);
  std::ofstream(folder / file) << contents;
}

TEST(DesktopEntries, FoldersFollowTheDataDirectories) {
  testing::ScopedEnvironment home("XDG_DATA_HOME", "/data/home");
  // Only absolute parts count: of the four, relative/b and the empty one are dropped, and the
  // slash that ends /c/ isn't doubled, which leaves /a/applications and /c/applications after the
  // home folder.
  testing::ScopedEnvironment dirs("XDG_DATA_DIRS", "/a:relative/b::/c/");
  EXPECT_EQ(DesktopEntries::applicationFolders(),
            (std::vector<fs::path>{"/data/home/applications", "/a/applications", "/c/applications"}));
  // Set on top of the values above: a relative data home counts as unset, so the first folder is
  // built from HOME, and unset data directories give the two under /usr.
  testing::ScopedEnvironment relativeHome("XDG_DATA_HOME", "relative");
  testing::ScopedEnvironment noDirs("XDG_DATA_DIRS", nullptr);
  testing::ScopedEnvironment user("HOME", "/home/ann");
  EXPECT_EQ(DesktopEntries::applicationFolders(),
            (std::vector<fs::path>{"/home/ann/.local/share/applications",
                                   "/usr/local/share/applications", "/usr/share/applications"}));
}

TEST(DesktopEntries, ReadsTheNameOfTheEntryGroupOnly) {
  testing::TempDir dir;
  // The spaces around the equals sign aren't part of the name, \s becomes a space, and the Name of
  // the action group must not replace the one read before it.
  writeEntry(dir.path(), "org.example.Editor.desktop",
             "# comment\n[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\nName = Text\\sEditor\n"
             "[Desktop Action new]\nName=New Window\n");
  // A hidden entry is still returned here, with its flag set; leaving it out happens where folders
  // are merged.
  writeEntry(dir.path(), "gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
  // A name in a later group doesn't help: without one in the entry group there is no app.
  writeEntry(dir.path(), "nameless.desktop", "[Desktop Entry]\nExec=true\n[Other]\nName=Late\n");
  writeEntry(dir.path(), "notes.txt", "[Desktop Entry]\nName=Notes\n");
  // Folders are not searched in depth, so this entry must not turn up.
  writeEntry(dir.path() / "sub", "deep.desktop", "[Desktop Entry]\nName=Deep\n");
  // There is no Name[de_DE], so the editor falls back to Name[de]; Gone has no translation and
  // repeats its plain name.
  testing::ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(DesktopEntries::appsIn(dir.path()),
            (std::vector<DesktopEntries::App>{{"Gone", "gone", true, "Gone"},
                                              {"Text Editor", "org.example.Editor", false, "Bearbeiter"}}));
  EXPECT_TRUE(DesktopEntries::appsIn(dir / "missing").empty());
}

TEST(DesktopEntries, TheLocalizedNameIsTheClosestMatchOfTheMessagesLocale) {
  testing::TempDir dir;
  // Plain Name stands among the localized ones and the broad sr comes before sr_RS, so a reader
  // that took the first or the last match would fail.
  writeEntry(dir.path(), "files.desktop",
             "[Desktop Entry]\nName[sr]=sr\nName[sr@latin]=sr@latin\nName=Files\nName[sr_RS]=sr_RS\n"
             "Name[sr_RS@latin]=sr_RS@latin\nName[de]=Alle\\sDateien\nName[de_CH]=de_CH\nName[pt_BR]=pt_BR\n"
             "[Desktop Action new]\nName[fr]=Nouveau\n");
  // The encoding is ignored and parts of the locale are given up until an entry matches:
  // sr_ME@latin finds nothing for sr_ME and takes sr@latin, while pt must not take pt_BR and ends
  // at the plain name.
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {
      {"sr_RS.UTF-8@latin", "sr_RS@latin"},
      {"sr_RS@latin", "sr_RS@latin"},
      {"sr_RS.UTF-8", "sr_RS"},
      {"sr_ME@latin", "sr@latin"},
      {"sr_ME", "sr"},
      {"sr@ijekavian", "sr"},
      {"de_AT.UTF-8", "Alle Dateien"},  // escapes undone as in Name=
      {"de", "Alle Dateien"},           // never a more particular entry than the locale asks for
      {"de_CH", "de_CH"},
      {"pt", "Files"},
      {"fr_FR", "Files"},  // only the entry group counts
      {"C.UTF-8", "Files"},
      {"", "Files"},
  };
  for (const auto& [locale, name] : cases) {
    SCOPED_TRACE(locale);
    const std::optional<DesktopEntries::App> app = DesktopEntries::read(dir / "files.desktop", locale);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->localizedName, name);
    // The plain name stays as it is whatever the locale, beside the localized one.
    EXPECT_EQ(app->name, "Files");
  }
}

TEST(DesktopEntries, TheMessagesLocaleIsLcAllThenLcMessagesThenLang) {
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    const char* locale;
  } cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8"},
      {nullptr, "fr_FR.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8"},
      {"", "", "en_GB.UTF-8", "en_GB.UTF-8"},  // set but empty counts as unset
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // Variables are looked up through a function, so the process's own stay untouched; a null
    // pointer stands for an unset one, and at() throws if a name other than these three is asked
    // for.
    const std::map<std::string, const char*> environment{{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
    EXPECT_EQ(DesktopEntries::messagesLocale([&](const char* name) { return environment.at(name); }), c.locale);
  }
}

TEST(DesktopEntries, OnlyIdsThatStayInTheirFolderAreLookedUp) {
  testing::TempDir dir;
  writeEntry(dir / "applications", "firefox.desktop", "[Desktop Entry]\nName=Firefox\n");
  // A real entry one level above the applications folder, which "../outside" would reach if the id
  // were simply joined to the path.
  writeEntry(dir.path(), "outside.desktop", "[Desktop Entry]\nName=Outside\n");
  // The first folder is never created, so the lookup has to pass over it and go on to the second.
  const std::vector<fs::path> folders{dir / "empty", dir / "applications"};
  EXPECT_TRUE(DesktopEntries::isInstalled("firefox", folders));
  for (const char* id : {"", "chrome", "../outside", ".hidden", "a/b", "..", "fire..fox"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(DesktopEntries::isInstalled(id, folders));
  }
}

TEST(DesktopEntries, TheFirstFolderDecidesEachIdAndAHiddenEntryHidesIt) {
  testing::TempDir dir;
  writeEntry(dir / "home", "editor.desktop", "[Desktop Entry]\nName=My Editor\nIcon=/home/me/editor.svg\n");
  // Hides the entry of the same id in the system folder, which on its own would be installed.
  writeEntry(dir / "home", "gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
  writeEntry(dir / "system", "editor.desktop", "[Desktop Entry]\nName=Editor\nIcon=editor\n");
  writeEntry(dir / "system", "gone.desktop", "[Desktop Entry]\nName=Gone\n");
  // NoDisplay is weaker than Hidden: the app stays among the installed ones and only carries the
  // flag.
  writeEntry(dir / "system", "agent.desktop", "[Desktop Entry]\nName=Agent\nIcon=agent\nNoDisplay=true\n");
  const std::vector<fs::path> folders{dir / "home", dir / "system"};

  const std::optional<DesktopEntries::App> editor = DesktopEntries::entry("editor", folders);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->localizedName, "My Editor");
  EXPECT_EQ(editor->icon, "/home/me/editor.svg");
  EXPECT_FALSE(DesktopEntries::entry("gone", folders));
  // This path leads to an existing file, so only the check of the id turns it down.
  EXPECT_FALSE(DesktopEntries::entry("../system/editor", folders));

  std::map<std::string, std::pair<std::string, bool>> listed;
  // If editor came a second time from the system folder, the later one would overwrite the icon
  // here and the comparison would fail.
  for (const DesktopEntries::App& app : DesktopEntries::installed(folders)) listed[app.id] = {app.icon, app.noDisplay};
  const std::map<std::string, std::pair<std::string, bool>> expected{
      {"editor", {"/home/me/editor.svg", false}}, {"agent", {"agent", true}}};
  EXPECT_EQ(listed, expected);
}

// Which entries the desktop lists, by the entry's keys, the session's desktops and the
// programs installed.
TEST(DesktopEntries, ListedAsTheDesktopListsThem) {
  testing::TempDir dir;
  writeEntry(dir / "bin", "tool", "#!/bin/sh\n");
  // The execute permission is what makes this a program; notes, written next without it, is in the
  // same folder and must fail TryExec.
  fs::permissions(dir / "bin" / "tool", fs::perms::owner_all);
  writeEntry(dir / "bin", "notes", "not a program\n");
  testing::ScopedEnvironment path("PATH", (dir / "bin").c_str());
  const std::vector<std::string> none, gnome{"GNOME"}, kde{"KDE"}, ubuntu{"ubuntu", "GNOME"};
  // Desktop names are compared with their case. A session that names no desktop fails any
  // OnlyShowIn but passes NotShowIn, and with both keys the excluded ubuntu outweighs the allowed
  // GNOME.
  const struct {
    std::string keys;
    std::vector<std::string> desktops;
    bool listed;
  } cases[] = {
      {"", none, true},
      {"Type=Application\n", gnome, true},
      {"NoDisplay=true\n", gnome, false},
      {"Hidden=true\n", gnome, false},
      {"Type=Link\nURL=https://example.com\n", gnome, false},
      {"Type=Directory\n", gnome, false},
      {"OnlyShowIn=KDE;\n", gnome, false},
      {"OnlyShowIn=KDE;GNOME;\n", gnome, true},
      {"OnlyShowIn=GNOME;\n", none, false},
      {"OnlyShowIn=GNOME;\n", ubuntu, true},
      {"OnlyShowIn=gnome;\n", gnome, false},
      {"NotShowIn=GNOME;\n", gnome, false},
      {"NotShowIn=GNOME;\n", kde, true},
      {"NotShowIn=GNOME;\n", none, true},
      {"OnlyShowIn=GNOME;\nNotShowIn=ubuntu;\n", ubuntu, false},
      {"TryExec=tool\n", gnome, true},
      {"TryExec=" + (dir / "bin" / "tool").string() + "\n", gnome, true},
      {"TryExec=missing-tool\n", gnome, false},
      {"TryExec=" + (dir / "bin" / "missing").string() + "\n", gnome, false},
      {"TryExec=notes\n", gnome, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys + " on " + std::to_string(c.desktops.size()) + " desktops");
    writeEntry(dir.path(), "app.desktop", "[Desktop Entry]\nName=App\nExec=app\n" + c.keys);
    // Reading succeeds for hidden entries and links too; isListed alone makes the decision.
    const std::optional<DesktopEntries::App> app = DesktopEntries::read(dir / "app.desktop", "");
    ASSERT_TRUE(app);
    EXPECT_EQ(DesktopEntries::isListed(*app, c.desktops), c.listed);
  }

  EXPECT_EQ(CurrentDesktop::each("ubuntu::GNOME:"), ubuntu);
}

// The installed apps the choosers offer: every app, each marked as the desktop lists it.
TEST(DesktopEntries, TheChoosersMarkWhatTheDesktopLists) {
  testing::TempDir dir;
  testing::ScopedEnvironment home("XDG_DATA_HOME", dir.path().c_str());
  // Points at a folder that doesn't exist, which keeps the machine's own apps out of the result.
  testing::ScopedEnvironment dirs("XDG_DATA_DIRS", (dir / "none").c_str());
  testing::ScopedEnvironment session("XDG_CURRENT_DESKTOP", "GNOME");
  writeEntry(dir / "applications", "editor.desktop", "[Desktop Entry]\nName=Editor\n");
  writeEntry(dir / "applications", "kde.desktop", "[Desktop Entry]\nName=Plasma Only\nOnlyShowIn=KDE;\n");
  // A link is no app, so it is missing altogether, whereas the KDE entry is kept and marked as not
  // listed.
  writeEntry(dir / "applications", "site.desktop", "[Desktop Entry]\nType=Link\nName=Site\n");
  std::map<std::string, bool> listed;
  for (const InstalledApp& app : DesktopEntryApps().all()) listed[app.id] = app.listed;
  EXPECT_EQ(listed, (std::map<std::string, bool>{{"editor", true}, {"kde", false}}));
}

}  // namespace
}  // namespace brindlet
