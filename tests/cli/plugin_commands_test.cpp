// emit and validate as plugin tools meet them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bus/session_bus.h"
#include "cli/cli.h"
#include "cli/run_brindlet.h"
#include "plugin_host/plugin_host.h"
#include "support/temp_dir.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using ::testing::HasSubstr;
using testing::brindlet;
using testing::printed;

// Checks emit from refused arguments through to delivery over D-Bus, and validate from a
// manifest's text to the printed report. Results are mostly compared whole with printed(standard
// output, standard error, exit status). The delivery tests create their private session bus before
// anything connects to it, and they have a listener in place before they emit, because D-Bus keeps
// no signal for those who subscribe later. The Validate fixture writes the manifests that the
// command then reads by path.
TEST(Emit, RefusesWhatIsNoEventWithItsStatus) {
  EXPECT_EQ(brindlet({"emit"}), printed("", cli::usage() + "\n", 64));
  const std::string target = "Expected <plugin>.<event>, for example backup.finished\n";
  // In turn: no dot, an empty plugin, an empty event, a leading dot, a second dot, a digit at the
  // start and a space. The pair a=1 is well formed, so only the word can cause the refusal.
  for (const char* word : {"backup", ".finished", "backup.", ".backup.finished", "backup.fin.ished",
                           "9backup.finished", "back up.finished"}) {
    EXPECT_EQ(brindlet({"emit", word, "a=1"}), printed("", target, 64)) << word;
  }
  // A key may not start with a digit or be empty, and the equals sign is required. The good pair
  // ok=1 comes first, so one bad pair refuses the whole command. Unlike emit, run-action accepts
  // an empty key.
  for (const char* pair : {"2x=1", "flag", "=1"}) {
    EXPECT_EQ(brindlet({"emit", "backup.finished", "ok=1", pair}),
              printed("", "Expected key=value, got \u201C" + std::string(pair) + "\u201D\n", 64))
        << pair;
  }
}

TEST(Emit, WithoutASessionBusSaysSoAndFails) {
  // The address variable is unset and the runtime folder, where the bus socket is looked for by
  // default, doesn't exist. Without both, a bus of the person running the tests could answer.
  EXPECT_EQ(brindlet({"emit", "backup.finished"},
                     {"-u", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=/nonexistent"}),
            printed("", "Couldn't connect to the session bus (No such file or directory)\n", 70));
}

TEST(Emit, TheRunningHostReceivesTheEventAsTyped) {
  testing::PrivateSessionBus privateBus;
  testing::TempDir root;
  std::filesystem::create_directories(root / "Plugins");
  // The temporary stream closes at the end of this statement, so the manifest is complete on disk
  // before the host starts.
  std::ofstream(root / "Plugins/backup.json") << R"({"id":"backup","events":[{"key":"finished"}]})";
  asio::io_context io;
  std::vector<TriggerEvent> events;
  // The callback holds a reference to events, so events is declared before the host and outlives
  // it.
  auto host = PluginHost::create(io.get_executor(), openSessionBus(io.get_executor()),
                                 {.directory = root / "Plugins"},
                                 {.onEvent = [&](TriggerEvent event) { events.push_back(event); }});
  testing::awaitOn(io, host->start());
  // A round trip through the host's connection: its observations are in place after it.
  PluginManifest probe;
  // This name belongs to the bus daemon itself, so the probe needs no other program to be running.
  probe.bundleID = "org.freedesktop.DBus";
  testing::awaitOn(io, host->isRunning(probe));

  // The command posts and exits: flushing before the exit keeps the message.
  EXPECT_EQ(brindlet({"emit", "backup.finished", "files=120", "ok=true", "note=all good", "files=7",
                      "empty=", "eq=a=b"}),
            printed("", "", 0));
  // The command has already exited; the loop now has to run for the host to take the signal in. A
  // failure ends the test here, since the next lines read events[0].
  ASSERT_TRUE(testing::runUntil(io, [&] { return events.size() == 1; }));
  EXPECT_EQ(events[0].type(), "plugin:backup.finished");
  // Values are typed as they read: 7 is a number and true a boolean. The second files pair
  // replaces 120, "empty=" gives an empty text, and eq=a=b is split at its first equals sign only.
  EXPECT_EQ(events[0].payload(), (Value::Dict{{"files", Value(7)}, {"ok", Value(true)},
                                              {"note", Value("all good")}, {"empty", Value("")},
                                              {"eq", Value("a=b")}}));
}

TEST(Emit, PostsOneSignalThatABusMonitorSees) {
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  // The monitor runs for three seconds; the event is posted while it listens.
  std::optional<ProcessResult> monitor;
  ProcessRunner processes;
  // timeout interrupts dbus-monitor after three seconds, which ends the process and so completes
  // the run; its output reaches the test only then.
  asio::co_spawn(io,
                 processes.run("/usr/bin/timeout", {"-s", "INT", "3", "dbus-monitor", "--session",
                                                         "type='signal',interface='org.brindlet.Bus'"},
                                    std::nullopt, 10, std::nullopt, {}),
                 [&](std::exception_ptr, ProcessResult result) { monitor = std::move(result); });
  // The condition is never true, so this runs the loop for one full second: time for dbus-monitor
  // to start listening. The event then falls about one second into its three.
  testing::runUntil(io, [] { return false; }, std::chrono::milliseconds(1000));
  EXPECT_EQ(brindlet({"emit", "backup.finished"}).exitCode, 0);
  ASSERT_TRUE(testing::runUntil(io, [&] { return monitor.has_value(); }));
  EXPECT_THAT(monitor->stdout, HasSubstr("path=/org/brindlet/Bus; interface=org.brindlet.Bus; member=Posted"));
  EXPECT_THAT(monitor->stdout, HasSubstr("string \"brindlet.plugin.event\""));
  // The payload is present as an empty object even though no pairs were given.
  EXPECT_THAT(monitor->stdout,
              HasSubstr(R"(string "{"event":"finished","payload":{},"plugin":"backup"}")"));
}

class Validate : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const auto path = folder / name;
    // Binary mode writes the text byte for byte, and the temporary stream is closed before the
    // path is handed to a command.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  testing::TempDir folder;
};

TEST_F(Validate, SaysWhatAValidManifestOffers) {
  const std::string path = file("tools.json", R"({"id":"tools","name":"My Tools",
    "events":[{"key":"done","name":"Done"}],
    "actions":[{"key":"a","command":["/bin/true"]},{"key":"b","open":"x://y"},{"key":"c","applescript":"beep"},
               {"key":"d","name":"Ask"}]})");
  // An action without a name is listed by its key, and one with no command, URL or script is left
  // to the running app. The extra argument is ignored, not refused.
  EXPECT_EQ(brindlet({"validate", path, "ignored"}),
            printed("OK: \u201CMy Tools\u201D (tools) with 1 trigger(s) and 4 action(s)\n"
                    "  trigger  tools.done  Done\n"
                    "  action   tools.a  a  (runs a command)\n"
                    "  action   tools.b  b  (opens a URL)\n"
                    "  action   tools.c  c  (runs AppleScript)\n"
                    "  action   tools.d  Ask  (asks the running app)\n",
                    "", 0));
}

TEST_F(Validate, PrintsEachProblemOnStandardOutput) {
  // All three problems are reported, not just the first. They are the command's result, so they go
  // to standard output with status 65; input that can't be read gives 66 on standard error.
  EXPECT_EQ(brindlet({"validate", file("bad.json", R"({"id":"-x","format":2})")}),
            printed("Problem: It needs a newer version of Brindlet (plugin protocol 2; this is 1)\n"
                    "Problem: id \u201C-x\u201D must start with a letter and use only letters, numbers, - and _\n"
                    "Problem: it declares no events or actions\n",
                    "", 65));
  // An empty file can be read, so it counts as a bad manifest (65) and not as unreadable input
  // (66).
  EXPECT_EQ(brindlet({"validate", file("empty.json", "")}), printed("Problem: Not valid JSON\n", "", 65));
}

TEST_F(Validate, UnreadableInput) {
  EXPECT_EQ(brindlet({"validate"}), printed("", "Couldn't read a manifest: give its path\n", 66));
  // The message repeats the path as it was typed, with its tilde.
  EXPECT_EQ(brindlet({"validate", "~/missing.json"}), printed("", "Couldn't read ~/missing.json\n", 66));
  // A folder exists but has no text to read, so it is refused like a missing file.
  EXPECT_EQ(brindlet({"validate", folder.path().string()}),
            printed("", "Couldn't read " + folder.path().string() + "\n", 66));
  // A leading tilde is the home folder.
  std::ofstream(std::filesystem::path(std::getenv("HOME")) / "home.json")
      << R"({"id":"h","events":[{"key":"e"}]})";
  // This needs HOME to be set, and to be the same for this process and the command.
  EXPECT_EQ(brindlet({"validate", "~/home.json"}).exitCode, 0);
}

}  // namespace
}  // namespace brindlet
