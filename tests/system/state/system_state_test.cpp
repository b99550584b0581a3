// The app-finding probes, on desktop entries in temporary folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/scoped_environment.h"
#include "state/system_state.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of its statement, so the entry is fully written before a
// probe can read it. The body supplies the remaining keys, each line ending in a newline.
void writeEntry(const fs::path& folder, const std::string& id, const std::string& body) {
  fs::create_directories(folder);
  std::ofstream(folder / (id + ".desktop")) << "[Desktop Entry]\nType=Application\n" << body;
}

TEST(SystemState, AppURLTriesAPathThenAnIdThenANameWithTheUsersFolderFirst) {
  testing::TempDir dir;
  const fs::path home = dir.path() / "home";
  const fs::path mine = dir.path() / "data" / "applications";
  const fs::path shared = dir.path() / "shared" / "applications";
  fs::create_directories(home / "Apps");
  writeEntry(mine, "org.example.Editor", "Name=Editor\n");
  // The same id stands in both folders under different names: a lookup by id must give the user's
  // entry, yet "Shared Editor" must still reach the shared one by name.
  writeEntry(shared, "org.example.Editor", "Name=Shared Editor\n");
  writeEntry(shared, "org.example.Viewer", "Name=Viewer\n");
  writeEntry(shared, "Editor", "Name=Not the editor\nHidden=true\n");
  writeEntry(shared, "org.example.Gone", "Name=Gone\nHidden=true\n");
  testing::ScopedEnvironment homeVariable("HOME", home.c_str());
  // Both variables name the parent of an "applications" folder, so the lookup reads the temporary
  // entries rather than the machine's own.
  testing::ScopedEnvironment dataHome("XDG_DATA_HOME", (dir.path() / "data").c_str());
  testing::ScopedEnvironment dataDirs("XDG_DATA_DIRS", (dir.path() / "shared").c_str());

  // Text is trimmed first. "Editor" meets the hidden shared Editor.desktop as an id, passes over
  // it, and then matches the user's entry by name. "viewer" finds nothing because names are
  // matched with regard to case. The slash in "org.example.Editor/" makes it a path, so the id is
  // not tried.
  const struct {
    std::string text;
    std::optional<fs::path> found;
  } cases[] = {
      {"  org.example.Editor\n", mine / "org.example.Editor.desktop"},
      {"org.example.Viewer", shared / "org.example.Viewer.desktop"},
      {"Viewer", shared / "org.example.Viewer.desktop"},  // no such id: by name
      {"Shared Editor", shared / "org.example.Editor.desktop"},
      {"Editor", mine / "org.example.Editor.desktop"},  // the hidden id Editor.desktop is none
      {"viewer", std::nullopt},
      {"org.example.Gone", std::nullopt},
      {"~/Apps", home / "Apps"},
      {(home / "Apps").string(), home / "Apps"},
      {"~/Missing/Viewer", std::nullopt},  // a path that isn't there: nothing else is tried
      {"org.example.Editor/", std::nullopt},
      {" \t", std::nullopt},
  };
  for (const auto& [text, found] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SystemState::appURL(text), found);
  }
}

TEST(SystemState, AnAppRunsWhileAProcessLaunchedFromItsEntryLives) {
  testing::TempDir dir;
  const fs::path applications = dir.path() / "applications";
  writeEntry(applications, "org.example.Clock", "Name=Clock\n");
  testing::ScopedEnvironment dataHome("XDG_DATA_HOME", dir.path().c_str());
  testing::ScopedEnvironment dataDirs("XDG_DATA_DIRS", (dir.path() / "none").c_str());
  // An installed entry alone doesn't count as running; a process must have been launched from it.
  EXPECT_FALSE(SystemState::isRunning("org.example.Clock"));

  // GLib sets this variable in the processes it launches from a desktop entry; setting it by hand
  // makes a plain sleep pass for the app.
  const std::string launchedFrom =
      "GIO_LAUNCHED_DESKTOP_FILE=" + (applications / "org.example.Clock.desktop").string();
  char* const arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
  // The child gets this one variable and no PATH; posix_spawnp finds "sleep" through the parent's
  // PATH. Both arrays must end in a null pointer.
  char* const environment[] = {const_cast<char*>(launchedFrom.c_str()), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, arguments, environment), 0);
  EXPECT_TRUE(SystemState::isRunning("org.example.Clock"));
  // An id that merely extends the running one must not match, nor may an empty id.
  EXPECT_FALSE(SystemState::isRunning("org.example.Clock2"));
  EXPECT_FALSE(SystemState::isRunning(""));
  kill(child, SIGKILL);
  // Reaping the killed child keeps it from lingering as a zombie; the 30 second sleep bounds its
  // life if the test stops early.
  waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace brindlet
