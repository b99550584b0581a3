// The coding-agent setup row and the authoring card over a home folder of the test's own, this
// program and Claude Code's tool stood in for by scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <fstream>

#include "app/app_fixture.h"
#include "app/held_write.h"
#include "base/app_info.h"
#include "exchange/agent_safety.h"
#include "gui/settings/agent_setup_row.h"
#include "gui/settings/authoring_card.h"
#include "gui/kit/symbol_label.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Tests the two settings views that link the application to coding agents. Shell scripts in a
// temporary home folder stand in for the application's program and for the agent's command line
// tool; they write what they receive to files, which the tests read back through this helper. The
// views get their home folder, program path, process runner and saver's thread from the fixture's
// tools. Reading, changing and asking happen away from the Qt thread, so a test clicks and then
// polls labels and files until the result shows. Folders and scripts are created before or between
// these steps, as their presence decides what the views report.
std::string read(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of its statement, so the script is complete and no
// longer open for writing before it is made executable; Linux refuses to run a file that is open
// for writing.
void script(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

class AgentViewsTest : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // The executable is a callback that captures the fixture, so a view must not outlive the test.
  // Agent files are handled on the same thread as the application's other saves, which keeps them
  // in order with those.
  AgentTools tools() {
    return AgentTools{.home = home.path(),
                      .executable = [this] { return program().string(); },
                      .runner = std::make_shared<ProcessRunner>(),
                      .work = serviceThread(),
                      .defaults = std::make_shared<UserDefaults>(support / "defaults.json")};
  }
  // Just the path: a test that needs the program to run writes the script there first.
  fs::path program() const { return home.path() / "bin/brindlet"; }

  template <class T>
  static T* named(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
  }

  testing::TempDir home;
};

TEST_F(AgentViewsTest, SetUpShowsTheChangeWritesTheHookAndTestWaitsToBeHeard) {
  // Stores its standard input, so the report file shows what the row's test sent to the program.
  script(program(), "cat > '" + (home.path() / "report").string() + "'\n");
  AppModel& app = start();
  AgentSetupRow row(AgentInstaller::Agent::claude, app, tools());
  // The file is read on the saver's thread and shown once it is back.
  EXPECT_TRUE(until([&] {
    return named<SymbolLabel>(&row, "agent-status")->text()->text() ==
           "Claude Code doesn't seem to be installed on this computer";
  }));
  EXPECT_EQ(named<QPushButton>(&row, "set-up"), nullptr);

  // This folder is what makes Claude Code count as installed; its settings file holds a value that
  // must survive in the backup.
  fs::create_directories(home.path() / ".claude");
  std::ofstream(home.path() / ".claude/settings.json") << R"({"model": "opus"})";
  // Changes made outside show when the row comes on screen.
  row.show();
  ASSERT_TRUE(until([&] { return named<QPushButton>(&row, "set-up") != nullptr; }));
  auto* setUp = named<QPushButton>(&row, "set-up");
  EXPECT_EQ(setUp->text(), "Set Up\u2026");
  setUp->click();
  auto* sheet = named<QDialog>(&row, "confirm-agent-setup");
  ASSERT_NE(sheet, nullptr);
  // The sheet must show the very change an installer with the same home and program would
  // describe.
  EXPECT_EQ(named<QLabel>(sheet, "hook-preview")->text().toStdString(),
            AgentInstaller(home.path(), [this] { return program().string(); }).preview(AgentInstaller::Agent::claude));
  named<QPushButton>(sheet, "add-hook")->click();

  EXPECT_TRUE(until([&] { return named<SymbolLabel>(&row, "agent-status")->text()->text() == "Connected to Claude Code"; }));
  EXPECT_NE(read(home.path() / ".claude/settings.json").find("agent-hook claude"), std::string::npos);
  // The backup is the file as it was before the hook, byte for byte.
  EXPECT_EQ(read(home.path() / ".claude/settings.json.before-brindlet"), R"({"model": "opus"})");
  EXPECT_TRUE(until([&] { return named<QPushButton>(&row, "remove-hook") != nullptr; }));
  EXPECT_EQ(named<QPushButton>(&row, "remove-hook")->text(), "Remove from Claude Code");
  EXPECT_EQ(named<QLabel>(&row, "last-heard")->text(),
            "Nothing heard from Claude Code yet. It reports when it finishes or needs you.");

  // The report goes to the program; the application hearing the agent ends the test.
  named<QPushButton>(&row, "test-agent")->click();
  // Disabled while an answer is awaited, so a second test can't start over the first.
  EXPECT_FALSE(named<QPushButton>(&row, "test-agent")->isEnabled());
  ASSERT_TRUE(until([&] { return read(home.path() / "report").find("brindlet-test") != std::string::npos; }));
  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", {{"session", Value("brindlet-test")}}, now));
  EXPECT_TRUE(until([&] { return named<QLabel>(&row, "test-result")->text() == "It arrived."; }));
  EXPECT_TRUE(named<QPushButton>(&row, "test-agent")->isEnabled());
}

// The agent's file is read and changed on the application's saver's thread, after the writes
// asked for before: the row waits for it while the window goes on.
TEST_F(AgentViewsTest, TheAgentsFileIsChangedByTheSaverWhileTheWindowGoesOn) {
  // Holds the write of the application's own settings file, which keeps the saver's thread busy
  // until release().
  const testing::HeldWrite settings(files().defaults);
  // Must be set before start(), which builds the application with it.
  writer = settings.writer();
  AppModel& app = start();
  fs::create_directories(home.path() / ".claude");
  std::ofstream(home.path() / ".claude/settings.json") << R"({"model": "opus"})";
  AgentSetupRow row(AgentInstaller::Agent::claude, app, tools());
  ASSERT_TRUE(until([&] { return named<QPushButton>(&row, "set-up") != nullptr; }));
  // Changing a setting asks for the write that is held. Waiting until it is held makes sure that
  // the hook's change queues behind it.
  app.questions().setShowStepDetails(true);
  ASSERT_TRUE(until([&] { return settings.isHeld(); }));
  row.confirm();
  named<QPushButton>(named<QDialog>(&row, "confirm-agent-setup"), "add-hook")->click();
  testing::runPostedEvents();
  // The click has returned and the events have run, yet the file is untouched: the change waits on
  // the saver's thread and not in the window.
  EXPECT_EQ(read(home.path() / ".claude/settings.json"), R"({"model": "opus"})");
  settings.release();
  EXPECT_TRUE(until([&] { return named<SymbolLabel>(&row, "agent-status")->text()->text() == "Connected to Claude Code"; }));
  EXPECT_NE(read(home.path() / ".claude/settings.json").find("agent-hook claude"), std::string::npos);
}

TEST_F(AgentViewsTest, ATestNobodyHearsGivesUpAndAnUnreadableFileIsLeftAlone) {
  // Succeeds without passing anything on, so the test's report is never heard.
  script(program(), "exit 0\n");
  AppModel& app = start();
  fs::create_directories(home.path() / ".codex/config.toml");  // a folder where the file should be
  AgentSetupRow row(AgentInstaller::Agent::codex, app, tools());
  row.confirm();
  named<QPushButton>(named<QDialog>(&row, "confirm-agent-setup"), "add-hook")->click();
  auto* error = named<QLabel>(&row, "agent-error");
  // The row itself is never shown, so isVisible() would be false whatever the label does;
  // isVisibleTo() asks about the label within the row.
  EXPECT_TRUE(until([&] { return error->isVisibleTo(&row); }));
  EXPECT_TRUE(error->text().startsWith("Brindlet couldn't read ~/.codex/config.toml")) << error->text().toStdString();
  // A file that can't be read must not be replaced.
  EXPECT_TRUE(fs::is_directory(home.path() / ".codex/config.toml"));

  // With the empty folder gone there is no config file at all, which is not an error: the hook can
  // be added and the earlier message goes.
  fs::remove(home.path() / ".codex/config.toml");
  testing::runPostedEvents();  // the first sheet is gone
  row.confirm();
  named<QPushButton>(named<QDialog>(&row, "confirm-agent-setup"), "add-hook")->click();
  EXPECT_TRUE(until([&] { return !error->isVisibleTo(&row); }));
  row.rowModel().test();
  // The row gives up after a wait of its own, so this limit has to be longer than that.
  EXPECT_TRUE(until([&] { return named<QLabel>(&row, "test-result")->text() ==
                                 "Nothing arrived. Try Remove, then Set Up again."; },
                    std::chrono::seconds(15)));
}

TEST_F(AgentViewsTest, TheAuthoringCardConnectsThroughClaudesToolAndKeepsTheSwitches) {
  const fs::path log = home.path() / "claude.log";
  // The registration is this file: "add" stores its seventh argument there. In "mcp add --scope
  // user brindlet -- PROGRAM mcp" that is the program's path, as "--" is the sixth.
  const fs::path registered = home.path() / "registered";
  // A stand-in tool: logs its arguments; "add" registers, "remove" unregisters, "get" tells.
  script(home.path() / ".local/bin/claude",
         "echo \"$*\" >> '" + log.string() + "'\n"
         "case \"$2\" in\n"
         "  add) echo \"$7\" > '" + registered.string() + "' ;;\n"
         "  remove) rm -f '" + registered.string() + "' ;;\n"
         "  get) if [ -f '" + registered.string() + "' ]; then echo \"Command: $(cat '" + registered.string() +
         "')\"; else echo 'No MCP server named brindlet found'; fi ;;\n"
         "esac\n");
  AppModel& app = start();
  (void)app;
  AuthoringCard card(tools());
  auto* status = named<SymbolLabel>(&card, "claude-status");
  EXPECT_EQ(status->text()->text(), "Checking Claude Code\u2026");
  // Nothing can be connected until the tool has answered.
  EXPECT_FALSE(named<QPushButton>(&card, "connect-claude")->isEnabled());
  ASSERT_TRUE(until([&] { return status->text()->text() == "Not connected to Claude Code"; }));
  EXPECT_TRUE(named<QPushButton>(&card, "connect-claude")->isEnabled());

  named<QPushButton>(&card, "connect-claude")->click();
  ASSERT_TRUE(until([&] { return status->text()->text() == "Connected to Claude Code"; }));
  EXPECT_EQ(read(registered), program().string() + "\n");
  // The order matters: the first "get" is the card's check, "remove" clears an earlier
  // registration before "add" makes the new one, and the last "get" confirms it.
  EXPECT_EQ(read(log), "mcp get brindlet\nmcp remove --scope user brindlet\nmcp add --scope user brindlet -- " +
                           program().string() + " mcp\nmcp get brindlet\n");

  named<QPushButton>(&card, "disconnect-claude")->click();
  EXPECT_TRUE(until([&] { return status->text()->text() == "Not connected to Claude Code"; }));

  named<QCheckBox>(&card, "may-propose-scripts")->click();
  // A new object reads the file again, so this shows that the switch reached the disk, and the
  // next line that the other switch was left alone.
  EXPECT_TRUE(UserDefaults(support / "defaults.json").boolValue(AgentSafety::scriptsKey));
  EXPECT_FALSE(UserDefaults(support / "defaults.json").boolValue(AppInfo::agentsMayReadActivityKey));

  const auto copies = card.findChildren<QPushButton*>(QStringLiteral("copy"));
  // Stops here unless there are exactly two, as both are indexed below.
  ASSERT_EQ(copies.size(), 2);
  copies[0]->click();
  EXPECT_EQ(copies[0]->text(), "Copied");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), card.cardModel().connection().claudeCode);
  // A second copy replaces the clipboard's content, so the first button must stop saying "Copied".
  copies[1]->click();
  EXPECT_EQ(copies[0]->text(), "Copy");
  EXPECT_EQ(copies[1]->text(), "Copied");
  // Said to assistive technology too.
  EXPECT_EQ(copies[0]->accessibleName(), "Copy For Claude Code, in a terminal");
  EXPECT_EQ(copies[1]->accessibleName(), "Copied For other apps that use MCP, in their settings");
}

TEST_F(AgentViewsTest, TheAuthoringCardFindsClaudeCodeInstalledWhileTheProgramRuns) {
  const fs::path log = home.path() / "claude.log";
  // Logs each call and answers as a tool without the registration, whatever it is asked.
  const auto install = [&](const fs::path& place) {
    script(place, "echo \"$*\" >> '" + log.string() + "'\necho 'No MCP server named brindlet found'\n");
  };
  AppModel& app = start();
  (void)app;
  AuthoringCard card(tools());
  card.show();
  auto* status = named<SymbolLabel>(&card, "claude-status");
  auto* connect = named<QPushButton>(&card, "connect-claude");
  // Expected without waiting: with no tool to be found, there is no process to ask.
  EXPECT_EQ(status->text()->text(), "Claude Code doesn't seem to be installed on this computer");

  // Installed while the card is hidden: it asks when it comes on screen again.
  card.hide();
  install(home.path() / ".claude/local/claude");
  card.show();
  ASSERT_TRUE(until([&] { return status->text()->text() == "Not connected to Claude Code"; }))
      << status->text()->text().toStdString();
  EXPECT_TRUE(connect->isEnabled());
  // Exactly one question: showing the card again asked once, and the first showing had nothing to
  // run.
  EXPECT_EQ(read(log), "mcp get brindlet\n");

  // Installed while the card shows: the next redraw asks rather than waiting for ever.
  fs::remove(home.path() / ".claude/local/claude");
  AuthoringCard later(tools());
  later.show();
  // Put in the other place the card looks, and after show(), so that being shown can't be what
  // finds it.
  install(home.path() / ".local/bin/claude");
  // The switch is clicked for the redraw it causes, which makes the card look for the tool again.
  named<QCheckBox>(&later, "may-read-activity")->click();
  auto* laterStatus = named<SymbolLabel>(&later, "claude-status");
  ASSERT_TRUE(until([&] { return laterStatus->text()->text() == "Not connected to Claude Code"; }))
      << laterStatus->text()->text().toStdString();
  EXPECT_TRUE(named<QPushButton>(&later, "connect-claude")->isEnabled());
}

}  // namespace
}  // namespace brindlet
