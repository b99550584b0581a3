// Installing and removing the coding agents' hooks in a home folder of fixture files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "agents/agent_installer.h"
#include "base/atomic_file.h"
#include "engine/stores/store_test_support.h"
#include "base/brindlet_error.h"
#include "support/file_status.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using Agent = AgentInstaller::Agent;
using AgentSetup::Status;

// The bytes are used as they are, so a change of whitespace in a fixture changes what the tests
// expect.
std::string agentFixture(const std::string& name) {
  return testing::readText(std::filesystem::path(BRINDLET_FIXTURES) / "agents" / name);
}

using testing::modeOf;

class AgentInstallerTest : public ::testing::Test {
 protected:
  // Declared before the installer, because members are initialised in this order and the
  // installer's initialiser calls home.path().
  testing::TempDir home;
  std::string executable = "/usr/bin/brindlet";
  // The lambda reads the executable member each time it is called, so a test can change the path
  // later without building another installer. Capturing this ties the installer to the fixture's
  // lifetime.
  AgentInstaller installer{home.path(), [this] { return executable; }};

  // Creates the agent's folder first, since a fresh home has none. The mode matters to the tests
  // that check whether permissions survive a change.
  void put(Agent agent, std::string_view bytes, mode_t mode = 0644) {
    fs::create_directories(installer.folder(agent));
    AtomicFile::write(installer.file(agent), bytes, mode);
  }
  std::optional<std::string> contents(Agent agent) { return AtomicFile::read(installer.file(agent)); }
  // Turns a refusal into its sentence so that it can be compared as text. Only BrindletError is
  // caught; another exception escapes and fails the test. The fallback text lets a change that
  // unexpectedly succeeds show up in the comparison.
  std::string failure(const std::function<void()>& change) {
    try {
      change();
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no failure)";
  }
};

TEST_F(AgentInstallerTest, InstallIntoMissingFilesCreatesThemWithoutABackup) {
  installer.install(Agent::codex);
  EXPECT_EQ(contents(Agent::codex), "notify = [\"/usr/bin/brindlet\", \"agent-hook\", \"codex\"]\n");
  installer.install(Agent::claude);
  EXPECT_EQ(installer.status(Agent::claude), Status::setUp());
  EXPECT_EQ(installer.status(Agent::codex), Status::setUp());
  // There was no earlier file, so there is nothing to keep a copy of.
  EXPECT_FALSE(fs::exists(installer.backupFile(Agent::codex)));
  EXPECT_FALSE(fs::exists(installer.backupFile(Agent::claude)));

  // A blank file gets the same bytes as a missing one.
  const std::optional<std::string> fromMissing = contents(Agent::claude);
  // Whitespace alone isn't valid JSON, yet it must count as empty and not be refused like a broken
  // settings file.
  put(Agent::claude, " \n\t\n");
  installer.install(Agent::claude);
  EXPECT_EQ(contents(Agent::claude), fromMissing);
}

TEST_F(AgentInstallerTest, FullFilesGetTheExpectedBytesAndKeepEverythingElse) {
  struct Case {
    Agent agent;
    std::string before, installed, removed;
  };
  const std::vector<Case> cases = {
      {Agent::claude, "claude-settings.json", "claude-settings-installed.json", "claude-settings-removed.json"},
      {Agent::codex, "codex-config.toml", "codex-config-installed.toml", "codex-config-removed.toml"},
  };
  for (const Case& c : cases) {
    put(c.agent, agentFixture(c.before));
    // The fixtures already read as outdated before the first install, so this covers refreshing an
    // existing setup and not just adding one.
    EXPECT_EQ(installer.status(c.agent), Status::outdated()) << c.before;
    installer.install(c.agent);
    EXPECT_EQ(contents(c.agent), agentFixture(c.installed));
    // Removing doesn't restore the original bytes from the backup; the result has a fixture of its
    // own.
    installer.remove(c.agent);
    EXPECT_EQ(contents(c.agent), agentFixture(c.removed));
    // Two changes have been made by now. Had the removal made a new backup, this would hold the
    // installed version.
    EXPECT_EQ(AtomicFile::read(installer.backupFile(c.agent)), agentFixture(c.before))
        << "the backup holds the file from before the first change, and only that";
  }
}

TEST_F(AgentInstallerTest, ASecondInstallWritesNothing) {
  put(Agent::claude, agentFixture("claude-settings.json"));
  installer.install(Agent::claude);
  const auto firstChange = fs::last_write_time(installer.file(Agent::claude));
  // With the first backup out of the way, one made by the second install would be noticed. The
  // unchanged modification time shows that the file wasn't rewritten, even with the same bytes.
  fs::remove(installer.backupFile(Agent::claude));
  installer.install(Agent::claude);
  EXPECT_EQ(fs::last_write_time(installer.file(Agent::claude)), firstChange);
  EXPECT_FALSE(fs::exists(installer.backupFile(Agent::claude))) << "no change, no backup";
}

TEST_F(AgentInstallerTest, AMovedExecutableReadsOutdatedAndInstallRefreshesIt) {
  installer.install(Agent::codex);
  // Only the program's path changes; the file still names the old one, which is what makes the
  // status outdated.
  executable = "/opt/brindlet/brindlet";
  EXPECT_EQ(installer.status(Agent::codex), Status::outdated());
  installer.install(Agent::codex);
  EXPECT_EQ(contents(Agent::codex), "notify = [\"/opt/brindlet/brindlet\", \"agent-hook\", \"codex\"]\n");

  // An empty path means the program's location is unknown. Installing must then stop before it
  // writes a hook that couldn't run.
  executable = "";
  EXPECT_EQ(failure([&] { installer.install(Agent::codex); }),
            "Brindlet can't tell where its own program is, so ~/.codex/config.toml has been left alone.");
}

TEST_F(AgentInstallerTest, RefusalsLeaveTheFileAsItWas) {
  // The notify setting belongs to another program. Installing refuses to take it over, and
  // removing passes over it without an error because it isn't Brindlet's.
  const std::string other = "notify = [\"terminal-notifier\"]\n";
  put(Agent::codex, other);
  EXPECT_NE(failure([&] { installer.install(Agent::codex); }), "(no failure)");
  installer.remove(Agent::codex);
  EXPECT_EQ(contents(Agent::codex), other);

  // This parses as JSON, but the top level is a list and not an object, so there is no place for
  // the hooks. It is refused with the same sentence as unreadable JSON, for both changes.
  put(Agent::claude, "[1, 2]");
  EXPECT_EQ(installer.status(Agent::claude), Status::notSetUp());
  for (const auto& change : {std::function<void()>([&] { installer.install(Agent::claude); }),
                             std::function<void()>([&] { installer.remove(Agent::claude); })}) {
    EXPECT_EQ(failure(change), "Claude Code's settings file isn't valid JSON, so it has been left alone");
    EXPECT_EQ(contents(Agent::claude), "[1, 2]");
  }
  EXPECT_FALSE(fs::exists(installer.backupFile(Agent::claude)));

  // Removing must not create the folder on its way to finding out that there is nothing to remove.
  fs::remove_all(installer.folder(Agent::claude));
  installer.remove(Agent::claude);
  EXPECT_FALSE(fs::exists(installer.folder(Agent::claude))) << "removing without a file does nothing";
}

TEST_F(AgentInstallerTest, AFileThatCannotBeReadIsNeverReplaced) {
  // Both obstacles are failures to read, which must not be confused with a missing file: that one
  // would be created. The directory gives "Is a directory", and the link that points to itself
  // gives "Too many levels of symbolic links".
  fs::create_directories(installer.file(Agent::claude));  // a folder where the file should be
  fs::create_directories(installer.folder(Agent::codex));
  fs::create_symlink("config.toml", installer.file(Agent::codex));  // a link to itself
  const std::vector<std::pair<Agent, std::string>> cases = {
      {Agent::claude,
       "Brindlet couldn't read ~/.claude/settings.json (Is a directory), so it has been left alone."},
      {Agent::codex,
       "Brindlet couldn't read ~/.codex/config.toml (Too many levels of symbolic links), so it has "
       "been left alone."},
  };
  for (const auto& [agent, sentence] : cases) {
    EXPECT_EQ(installer.status(agent), Status::notSetUp());
    EXPECT_EQ(failure([&] { installer.install(agent); }), sentence);
    EXPECT_EQ(failure([&] { installer.remove(agent); }), sentence);
  }
  // The obstacles themselves must survive, since putting a new file in their place would also
  // count as replacing them.
  EXPECT_TRUE(fs::is_directory(installer.file(Agent::claude)));
  EXPECT_TRUE(fs::is_symlink(installer.file(Agent::codex)));
}

TEST_F(AgentInstallerTest, AFailureBeforeTheRenameKeepsTheOldFile) {
  // The third argument is a callback that gets a path during the save. Throwing from it breaks the
  // save off at that point, and its text ends up in brackets in the reported sentence.
  AgentInstaller failing(home.path(), [] { return std::string("/usr/bin/brindlet"); },
                         [](const fs::path&) { throw BrindletError::message("Disk full"); });
  put(Agent::codex, "a = 1\n");
  EXPECT_EQ(failure([&] { failing.install(Agent::codex); }),
            "Brindlet couldn't save ~/.codex/config.toml (Disk full).");
  EXPECT_EQ(contents(Agent::codex), "a = 1\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(installer.folder(Agent::codex))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The backup is already there although the save failed, so it is made before the new contents
  // take the file's place. Directory order isn't specified, hence the sort.
  EXPECT_EQ(names, (std::vector<std::string>{"config.toml", "config.toml.before-brindlet"}))
      << "no temporary file is left behind";
}

TEST_F(AgentInstallerTest, ChangesKeepTheModeAndWriteThroughALink) {
  const fs::path kept = home / "dotfiles/claude-settings.json";
  fs::create_directories(kept.parent_path());
  AtomicFile::write(kept, "{}", 0600);
  fs::create_directories(installer.folder(Agent::claude));
  // The settings file is a link into another folder, as when someone keeps their configuration
  // elsewhere. Replacing the link by a plain file would leave the real one out of date.
  fs::create_symlink(kept, installer.file(Agent::claude));

  installer.install(Agent::claude);
  EXPECT_TRUE(fs::is_symlink(installer.file(Agent::claude)));
  EXPECT_EQ(installer.status(Agent::claude), Status::setUp());
  EXPECT_EQ(modeOf(kept), 0600u);
  // The backup takes over the 0600 of the linked file, so a private file doesn't get a copy that
  // others can read.
  EXPECT_EQ(modeOf(installer.backupFile(Agent::claude)), 0600u);
  EXPECT_EQ(AtomicFile::read(installer.backupFile(Agent::claude)), "{}");
  EXPECT_FALSE(fs::is_symlink(installer.backupFile(Agent::claude)));

  // 0640 differs from the 0644 that put uses by default, so a mode that was reset would be
  // noticed.
  put(Agent::codex, "a = 1\n", 0640);
  installer.install(Agent::codex);
  EXPECT_EQ(modeOf(installer.file(Agent::codex)), 0640u);
}

TEST_F(AgentInstallerTest, ABackupNeverFollowsOrReplacesWhatIsAlreadyThere) {
  const fs::path elsewhere = home / "elsewhere.txt";
  put(Agent::codex, "a = 1\n");
  // The link's target doesn't exist, so a check that follows links would take the backup's place
  // to be free, and writing there would create elsewhere.txt. The link must be left alone, and the
  // install still has to go through without an exception.
  fs::create_symlink(elsewhere, installer.backupFile(Agent::codex));
  installer.install(Agent::codex);
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_TRUE(fs::is_symlink(installer.backupFile(Agent::codex)));
}

}  // namespace
}  // namespace brindlet
