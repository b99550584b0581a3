/*
 * Runs the system actions and conditions against fakes, then checks their results, the commands
 * they asked for and the exact sentence of each failure. A test sets up the fakes or `services`
 * first and then calls run, failure or holds; each call works on a fresh copy of `services`, so a
 * change made between two calls counts from the next one. The fakes are shared by pointer, so what
 * they record piles up through a test until it is cleared. Files, environment variables and one
 * forked child are real.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "actions/system_items.h"
#include "base/brindlet_error.h"
#include "calendar/unavailable_calendar.h"
#include "linux/x11_front_window.h"
#include "system/fakes/fake_action_services.h"
#include "system/fakes/fake_calendar.h"
#include "system/fakes/fake_ports.h"
#include "system/fakes/recording_processes.h"
#include "engine/base/scoped_environment.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::RecordedProcess;

// GoogleTest builds a new fixture for each test, so recordings, files and remembered themes don't
// carry over from one to the next. The constructor's body runs once the members below it are
// built, which is why it can hand out the fakes and the folder's paths.
class SystemActionsTest : public ::testing::Test {
 protected:
  SystemActionsTest() {
    services.apps = apps;
    services.music = music;
    services.powerControl = power;
    services.notifier = notifier;
    services.power = supply;
    services.network = network;
    services.display = display;
    services.hasDisplay = true;
    services.bundledSounds = folder / "Sounds";
    // Themes and sounds are looked up below this folder, so a test decides what counts as
    // installed by creating "themes/..." or "sounds/..." in it.
    services.dataDirectories = {folder.path()};
    services.rememberedThemes = folder / "Brindlet/appearance-themes.json";
  }

  // Looks the action up by its type, pairs the settings with the parameters its descriptor
  // declares and drives the coroutine to its end before returning. An unknown type throws
  // std::logic_error, which failure() doesn't catch, so a misspelt type stops the test instead of
  // passing for an action's own error.
  Value::Dict run(std::string_view type, Value::Dict settings) {
    const auto shared = std::make_shared<const SystemServices>(services);
    const std::optional<ActionDefinition> action = SystemItems::action(type, [&shared] { return shared; });
    if (!action) throw std::logic_error("no such action");
    // The clock reads the fixture's `now` whenever it is asked, so a test picks the moment by
    // setting `now` before the call. There is no HTTP client, so an action that needs one can't be
    // run here.
    auto engineServices = std::make_shared<Services>(Services{.processes = processes, .http = nullptr, .clock = [this] { return now; }});
    return testing::runCoroutine(context, action->run(Params(std::move(settings), action->descriptor.params),
                                                      ActionContext{.services = std::move(engineServices)}));
  }
  // Turns the action's error into its sentence, so a test can compare it as text; a run that
  // succeeds gives "(no error)", which then shows up in the failed comparison.
  std::string failure(std::string_view type, Value::Dict settings) {
    try {
      run(type, std::move(settings));
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no error)";
  }
  // Builds the conditions anew from the current `services`, then evaluates the one whose type
  // matches. Errors from the evaluation are passed on to the test.
  bool holds(std::string_view type, Value::Dict settings) {
    const auto shared = std::make_shared<const SystemServices>(services);
    for (const ConditionDefinition& condition : SystemItems::conditions(shared)) {
      if (condition.descriptor.type == type) {
        return testing::runCoroutine(context, condition.evaluate(Params(std::move(settings), condition.descriptor.params)));
      }
    }
    throw std::logic_error("no such condition");
  }
  // Set Appearance run while `reader` says `shown` is the theme: the theme it showed (the last
  // argument of the tool that changed it), or "(unchanged)" when it only asked what was shown.
  std::string appearanceShown(const std::string& reader, std::string shown, std::string_view mode) {
    // The count below only means something if it starts at none: one run is the question alone,
    // two are the question and the change.
    processes->runs.clear();
    // The newline is what a command line tool ends its answer with; the action has to strip it
    // before comparing names.
    processes->results[reader] = ProcessResult{std::move(shown) + "\n", "", 0};
    run("appearance", {{"mode", mode}});
    return processes->runs.size() < 2 ? "(unchanged)" : processes->runs.back().arguments.back();
  }
  // Creates the folders above the file first and replaces what the file held. The stream is a
  // temporary, so the bytes are on disk when the statement ends.
  void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  asio::io_context context;
  testing::TempDir folder;
  Timestamp now = std::chrono::system_clock::now();
  // Commands an action waits for land in `runs`, those it only starts in `launches`; `results`
  // sets the answer for an executable by its path.
  std::shared_ptr<testing::RecordingProcesses> processes = std::make_shared<testing::RecordingProcesses>();
  std::shared_ptr<testing::FakeRunningApps> apps = std::make_shared<testing::FakeRunningApps>();
  std::shared_ptr<testing::FakeMusicPlayers> music = std::make_shared<testing::FakeMusicPlayers>();
  std::shared_ptr<testing::FakePowerControl> power = std::make_shared<testing::FakePowerControl>();
  std::shared_ptr<testing::FakeNotifier> notifier = std::make_shared<testing::FakeNotifier>();
  std::shared_ptr<testing::FakePowerSupply> supply = std::make_shared<testing::FakePowerSupply>();
  std::shared_ptr<testing::FakeNetworkStatus> network = std::make_shared<testing::FakeNetworkStatus>();
  std::shared_ptr<testing::FakeDisplayServer> display = std::make_shared<testing::FakeDisplayServer>();
  SystemServices services;
};

// The app in front, and the desktop itself while no window is: a sentence that names it never
// reads "You were using ."
TEST_F(SystemActionsTest, TheFrontmostAppIsTheDesktopWhileNoWindowIsInFront) {
  auto front = std::make_shared<testing::FakeFrontWindow>();
  // The test keeps its own pointer to the fake, so it can change the window between runs.
  services.frontWindow = front;
  front->window = WindowOfApp{.pid = 7, .title = "Notes", .appName = "Text Editor", .bundleID = "org.gnome.TextEditor"};
  EXPECT_EQ(run("frontmostApp", {}), (Value::Dict{{"name", "Text Editor"}, {"bundleID", "org.gnome.TextEditor"}}));
  front->window = std::nullopt;
  EXPECT_EQ(run("frontmostApp", {}), (Value::Dict{{"name", "the desktop"}, {"bundleID", ""}}));
}

// On X11 the desktop's own window in front (xfdesktop's background, the window manager's own,
// which openbox focuses) is the desktop too, not an app named after its class or nothing.
TEST_F(SystemActionsTest, TheDesktopsOwnWindowInFrontIsTheDesktop) {
  // Leads the search for desktop entries away from the system's folders, so the name expected
  // below comes from the window's class and the ID stays empty.
  const testing::ScopedEnvironment noApps("XDG_DATA_DIRS", "/nonexistent");
  services.frontWindow = std::make_shared<X11FrontWindow>(display);
  display->window = ActiveWindow{.pid = 0, .title = "Notes", .appClass = "Gedit", .instance = "gedit"};
  EXPECT_EQ(run("frontmostApp", {}), (Value::Dict{{"name", "Gedit"}, {"bundleID", ""}}));
  // Both windows are marked as the desktop; the second has no class at all, so a name taken from
  // the class would be empty.
  for (const ActiveWindow& own : {ActiveWindow{.pid = 0, .title = "Desktop", .appClass = "Xfdesktop",
                                               .instance = "xfdesktop", .desktop = true},
                                  ActiveWindow{.pid = 0, .title = "Openbox", .appClass = "", .desktop = true}}) {
    display->window = own;
    EXPECT_EQ(run("frontmostApp", {}), (Value::Dict{{"name", "the desktop"}, {"bundleID", ""}})) << own.title;
  }
}

TEST_F(SystemActionsTest, LinksAndFilesGoToTheOpenerAsURLsOrAbsolutePaths) {
  EXPECT_EQ(failure("openURL", {{"url", "example"}}), "\u201Cexample\u201D isn't a valid URL");
  // A text with no scheme is refused before a command is run.
  EXPECT_TRUE(processes->runs.empty());
  // The spaces around the address are trimmed, while the one inside it reaches the opener
  // unchanged.
  run("openURL", {{"url", " https://example.com/a b "}});
  EXPECT_EQ(processes->runs.back().executable, "/usr/bin/gio");
  EXPECT_EQ(processes->runs.back().arguments, (std::vector<std::string>{"open", "https://example.com/a b"}));
  // The tool fails without a word on its error output, so the sentence has to name the address
  // itself.
  processes->results["/usr/bin/gio"] = ProcessResult{"", "", 4};
  EXPECT_EQ(failure("openURL", {{"url", "nonesuch:x"}}), "Nothing could open nonesuch:x");
  processes->results.clear();

  const std::string missing = (folder / "gone").string();
  EXPECT_EQ(failure("openFile", {{"path", missing}}), missing + " doesn't exist");
  // A file whose name looks like an option: passed on as "-rf" it could be read as one, so the
  // relative path has to become an absolute one.
  write(folder / "-rf", "x");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  run("openFile", {{"path", "-rf"}});
  // The working folder belongs to the whole process, so it is put back before anything else is
  // checked.
  std::filesystem::current_path(previous);
  EXPECT_EQ(processes->runs.back().arguments, (std::vector<std::string>{"open", (folder / "-rf").string()}));

  // "Hello" is 5 characters and "abc" 3, so a length of 9 leaves one for what joins them.
  EXPECT_EQ(run("composePost", {{"text", "Hello"}, {"link", "abc"}})["length"], Value(9));
  // An unknown channel isn't an error: the post goes to the same address on x.com.
  EXPECT_EQ(run("composePost", {{"text", "Hello"}, {"channel", "nonesuch"}})["length"], Value(5));
  EXPECT_TRUE(processes->runs.back().arguments[1].starts_with("https://x.com/"));
}

TEST_F(SystemActionsTest, QuittingAnAppThatIsNotRunning) {
  // Quitting an app that isn't running succeeds and says so in its result, whereas a name of
  // nothing but spaces counts as missing.
  EXPECT_EQ(run("quitApp", {{"app", "org.example.Nonesuch"}}), (Value::Dict{{"wasRunning", false}}));
  EXPECT_EQ(failure("quitApp", {{"app", "  "}}), "Missing value for \u201Capp\u201D");
  EXPECT_EQ(failure("openApp", {{"app", "Nonesuch App"}}), "Couldn't find the app \u201CNonesuch App\u201D");
}

TEST_F(SystemActionsTest, AppsAreDesktopEntriesLaunchedOrAskedToQuit) {
  const std::string dataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  // Both variables point into the temporary folder, so the entry written below is the one the
  // lookup can find, whatever is installed on the machine.
  setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
  setenv("XDG_DATA_DIRS", (folder / "none").c_str(), 1);
  write(folder / "share/applications/org.example.Editor.desktop", "[Desktop Entry]\nName=Text Editor\nExec=true\n");
  const std::string entry = (folder / "share/applications/org.example.Editor.desktop").string();
  // The name matches whatever its case, and what is launched is the entry's full path; further
  // down the same app is found by its ID, the file's name without ".desktop".
  run("openApp", {{"app", "text editor"}});
  ASSERT_EQ(processes->runs.size(), 1u);
  EXPECT_EQ(processes->runs[0].executable, "/usr/bin/gio");
  EXPECT_EQ(processes->runs[0].arguments, (std::vector<std::string>{"launch", entry}));
  processes->results["/usr/bin/gio"] = ProcessResult{"", "gio: no such app\n", 2};
  EXPECT_EQ(failure("openApp", {{"app", "org.example.Editor"}}), "gio: no such app");

  // Running, not to be brought forward: left alone.
  pid_t child = fork();
  // The child only waits for a signal. Should pause() return, _exit ends it without running the
  // parent's exit handlers or flushing its copied output buffers.
  if (child == 0) {
    pause();
    _exit(0);
  }
  // A real process ID is needed, because quitting sends a real signal to it.
  apps->running["org.example.Editor"] = {child};
  run("openApp", {{"app", "org.example.Editor"}, {"activate", false}});
  // The two runs are the launches above, the good one and the failed one; a third would mean the
  // running app was launched again.
  EXPECT_EQ(processes->runs.size(), 2u);
  EXPECT_EQ(run("quitApp", {{"app", "org.example.Editor"}}), (Value::Dict{{"wasRunning", true}}));
  int status = 0;
  // Blocks until the child has ended, and reaps it; the status then shows that SIGTERM ended it
  // rather than a normal exit.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  unsetenv("XDG_DATA_DIRS");
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

TEST_F(SystemActionsTest, SpeechTextNeverReadsAsAnOption) {
  run("speak", {{"text", "-w /tmp/x hello"}});
  ASSERT_EQ(processes->launches.size(), 1u);
  EXPECT_EQ(processes->launches[0].executable, "/usr/bin/espeak-ng");
  // "--" ends the options, so a text that begins with "-w" is spoken instead of being obeyed.
  EXPECT_EQ(processes->launches[0].arguments, (std::vector<std::string>{"--", "-w /tmp/x hello"}));
  run("speak", {{"text", "all of it"}, {"wait", true}});
  ASSERT_EQ(processes->runs.size(), 1u);
  // When the step waits, the text goes in through standard input, where it can't be mistaken for
  // an option either.
  EXPECT_EQ(processes->runs[0], (RecordedProcess{"/usr/bin/espeak-ng", {"--stdin"}, "all of it", 300, {}}));
  EXPECT_EQ(failure("speak", {{"text", "hi"}, {"wait", "soon"}}), "Can't convert \u201Csoon\u201D to true/false");
}

TEST_F(SystemActionsTest, SoundsComeFromTheThemeTheProgramOrTheirOwnFile) {
  const auto theme = folder / "sounds/freedesktop/stereo";
  write(theme / "complete.oga", "OggS....");
  write(theme / "bell.oga", "OggS....");
  // With no sound chosen the theme's complete.oga is played.
  run("playSound", {});
  run("playSound", {{"sound", "Glass"}});
  run("playSound", {{"sound", "bell"}});
  ASSERT_EQ(processes->launches.size(), 3u);
  EXPECT_EQ(processes->launches[0].arguments,
            (std::vector<std::string>{"--no-interactive", "-q", (theme / "complete.oga").string()}));
  // No choice and "Glass" share a slot, while "bell" has another.
  EXPECT_EQ(processes->launches[0].slot, processes->launches[1].slot);
  EXPECT_NE(processes->launches[0].slot, processes->launches[2].slot);

  // The length is given because the bytes begin with zeros, which would end a C string at once: 4
  // bytes and the 8 of "ftypM4A " make 12. The literal is split so that the "f" isn't read as a
  // further digit of \x20.
  write(folder / "Sounds/Ding.m4a", std::string("\0\0\0\x20" "ftypM4A ", 12));
  run("playSound", {{"sound", "Ding"}});
  EXPECT_EQ(processes->launches.back().arguments.back(), (folder / "Sounds/Ding.m4a").string());

  // The two files have the same extension and differ in their first bytes, so it is the content
  // that decides whether a file is a sound.
  write(folder / "sale.mp3", "ID3\x03...");
  write(folder / "notes.mp3", "plain text");
  EXPECT_EQ(failure("playSound", {{"sound", "file"}, {"file", " \n"}}), "Choose the sound file to play");
  EXPECT_EQ(failure("playSound", {{"sound", "file"}, {"file", "  /nonesuch.mp3 "}}), "There's no file at /nonesuch.mp3");
  EXPECT_EQ(failure("playSound", {{"sound", "file"}, {"file", (folder / "notes.mp3").string()}}),
            "notes.mp3 isn't a sound the computer can play");
  // Opening a pipe nobody writes to for reading would normally block, so the check has to turn it
  // down without waiting for data.
  ASSERT_EQ(::mkfifo((folder / "pipe.mp3").c_str(), 0600), 0);
  EXPECT_EQ(failure("playSound", {{"sound", "file"}, {"file", (folder / "pipe.mp3").string()}}),
            "pipe.mp3 isn't a sound the computer can play");
  run("playSound", {{"sound", "file"}, {"file", " " + (folder / "sale.mp3").string() + " "}});
  EXPECT_EQ(processes->launches.back().arguments.back(), (folder / "sale.mp3").string());
  // A known name whose file isn't there gets a different sentence from a name that isn't known at
  // all; one with folder steps in it counts as unknown.
  EXPECT_EQ(failure("playSound", {{"sound", "Cash Register"}}),
            "The sound \u201CCash Register\u201D isn't in this copy of Brindlet");
  EXPECT_EQ(failure("playSound", {{"sound", "Nonesuch"}}), "Couldn't play the sound \u201CNonesuch\u201D");
  EXPECT_EQ(failure("playSound", {{"sound", "../../etc/passwd"}}), "Couldn't play the sound \u201C../../etc/passwd\u201D");
}

TEST_F(SystemActionsTest, VolumeLevelsAreRoundedAndHeldBetweenNoneAndAll) {
  // Levels are clamped and rounded, so 150 gives 100%, -5 gives 0% and 49.5 gives 50%. A mode that
  // isn't known, such as "loud", mutes.
  const std::vector<std::pair<Value::Dict, std::vector<std::string>>> cases = {
      {{{"mode", "level"}, {"level", 150}}, {"set-sink-volume", "@DEFAULT_SINK@", "100%"}},
      {{{"mode", "level"}, {"level", -5}}, {"set-sink-volume", "@DEFAULT_SINK@", "0%"}},
      {{{"mode", "level"}, {"level", 49.5}}, {"set-sink-volume", "@DEFAULT_SINK@", "50%"}},
      {{{"mode", "loud"}}, {"set-sink-mute", "@DEFAULT_SINK@", "1"}},
      {{{"mode", "unmute"}}, {"set-sink-mute", "@DEFAULT_SINK@", "0"}},
  };
  for (const auto& [settings, arguments] : cases) {
    run("setVolume", settings);
    EXPECT_EQ(processes->runs.back().arguments, arguments);
  }
  processes->results["/usr/bin/pactl"] = ProcessResult{"", "Connection refused\n", 1};
  EXPECT_EQ(failure("setVolume", {}), "Connection refused");
  // The tool's own words are normally passed on, but a failed connection to the sound server is
  // told in plain words instead.
  processes->results["/usr/bin/pactl"] =
      ProcessResult{"", "Connection failure: Connection refused\npa_context_connect() failed: Connection refused\n", 1};
  EXPECT_EQ(failure("setVolume", {}), "The volume can't be changed: no sound server runs on this desktop.");
}

TEST_F(SystemActionsTest, MusicMeansEveryOtherPlayerThenSpotify) {
  EXPECT_EQ(failure("music", {{"command", "stop"}}), "Unknown music command \u201Cstop\u201D");
  // No player at all is a success with an empty list, and with no command given the players are
  // paused.
  EXPECT_EQ(run("music", {}), (Value::Dict{{"apps", ""}}));
  music->players = {{"org.mpris.MediaPlayer2.spotify", "Spotify"}};
  EXPECT_EQ(run("music", {}), (Value::Dict{{"apps", "Spotify"}}));
  EXPECT_EQ(music->commands, std::vector<std::string>{"org.mpris.MediaPlayer2.spotify Pause"});
  music->commands.clear();
  // The players are listed with Spotify in the middle to show that the order of the commands isn't
  // the order of the list: the others go first, Rhythmbox before VLC, and Spotify comes last. The
  // result groups the others under the one name "Music".
  music->players = {{"org.mpris.MediaPlayer2.vlc", "VLC"},
                    {"org.mpris.MediaPlayer2.spotify", "Spotify"},
                    {"org.mpris.MediaPlayer2.rhythmbox", "Rhythmbox"}};
  EXPECT_EQ(run("music", {{"command", "next track"}}), (Value::Dict{{"apps", "Music, Spotify"}}));
  EXPECT_EQ(music->commands, (std::vector<std::string>{"org.mpris.MediaPlayer2.rhythmbox Next",
                                                       "org.mpris.MediaPlayer2.vlc Next",
                                                       "org.mpris.MediaPlayer2.spotify Next"}));
}

TEST_F(SystemActionsTest, KeepAwakeAndSleep) {
  EXPECT_EQ(failure("keepAwake", {{"minutes", 0}}), "Minutes must be between 1 and 1440");
  EXPECT_EQ(failure("keepAwake", {{"minutes", 1441}}), "Minutes must be between 1 and 1440");
  // Minutes are handed on as seconds: 0.5 becomes 30 and 1440 becomes 86400.
  run("keepAwake", {{"minutes", 0.5}});
  run("keepAwake", {{"minutes", 1440}});
  run("keepAwake", {{"mode", "stop"}});
  run("sleep", {});
  run("sleep", {{"what", "mac"}});
  // The refused lengths left no call behind. Sleep turns the display off unless told to suspend
  // the computer.
  EXPECT_EQ(power->calls, (std::vector<std::string>{"keepAwake 30", "keepAwake 86400", "stop", "displayOff", "suspend"}));
  // Stopping has nothing to do where there is no power control, so it succeeds.
  services.powerControl = nullptr;
  EXPECT_EQ(run("keepAwake", {{"mode", "stop"}}), Value::Dict{});
}

TEST_F(SystemActionsTest, AppearanceFlipsGnomesColourScheme) {
  // The desktop's name can be a list parted by colons, and GNOME is recognised as one item of it.
  services.currentDesktop = "ubuntu:GNOME";
  // The tool prints its value in quotes with a newline after it, and both must go before the
  // comparison.
  processes->results["/usr/bin/gsettings"] = ProcessResult{"'prefer-dark'\n", "", 0};
  run("appearance", {});
  EXPECT_EQ(processes->runs.back().arguments,
            (std::vector<std::string>{"set", "org.gnome.desktop.interface", "color-scheme", "default"}));
  // The fake doesn't carry out the change it records, so the new scheme has to be set by hand
  // before the next toggle.
  processes->results["/usr/bin/gsettings"] = ProcessResult{"'default'\n", "", 0};
  run("appearance", {{"mode", "toggle"}});
  EXPECT_EQ(processes->runs.back().arguments.back(), "prefer-dark");
  run("appearance", {{"mode", "light"}});
  EXPECT_EQ(processes->runs.back().arguments.back(), "default");
  processes->results["/usr/bin/gsettings"] =
      ProcessResult{"", "No such schema \u201Corg.gnome.desktop.interface\u201D\n", 1};
  EXPECT_EQ(failure("appearance", {{"mode", "dark"}}),
            "This desktop has no setting for light and dark: its GNOME interface settings aren't installed.");
}

// The person's own schemes come back: the light one they had, and a dark one of their own once
// left for light; Breeze's where none is known.
TEST_F(SystemActionsTest, AppearanceGivesPlasmasOwnColourSchemesBack) {
  services.currentDesktop = "KDE";
  const auto switching = [this](std::string shown, std::string_view mode) {
    return appearanceShown("/usr/bin/kreadconfig5", std::move(shown), mode);
  };
  // BreezeClassic is light, so it is remembered as the person's own light scheme before
  // BreezeDark, the fallback, is shown.
  EXPECT_EQ(switching("BreezeClassic", "dark"), "BreezeDark");
  EXPECT_EQ(processes->runs,
            (std::vector<RecordedProcess>{
                {"/usr/bin/kreadconfig5", {"--file", "kdeglobals", "--group", "General", "--key", "ColorScheme"}, std::nullopt, 15, {}},
                {"/usr/bin/plasma-apply-colorscheme", {"BreezeDark"}, std::nullopt, 15, {}}}));
  // BreezeDark is what the step itself showed last, so it isn't noted as the person's own dark
  // scheme.
  EXPECT_EQ(switching("BreezeDark", "light"), "BreezeClassic");
  // MidnightDark isn't what was shown last, so the person chose it: it is remembered as their dark
  // scheme, and the next toggle brings it back.
  EXPECT_EQ(switching("MidnightDark", "toggle"), "BreezeClassic");
  EXPECT_EQ(switching("BreezeClassic", "toggle"), "MidnightDark");
  EXPECT_EQ(switching("MidnightDark", "dark"), "(unchanged)");
  EXPECT_EQ(switching("BreezeClassic", "light"), "(unchanged)");
  // Without the file nothing is remembered, so from here on Breeze's own pair is used.
  std::filesystem::remove(services.rememberedThemes);
  EXPECT_EQ(switching("", "dark"), "BreezeDark");
  EXPECT_EQ(switching("BreezeDark", "light"), "BreezeLight");

  processes->results["/usr/bin/plasma-apply-colorscheme"] = ProcessResult{"", "", 1};
  EXPECT_EQ(failure("appearance", {{"mode", "toggle"}}), "KDE Plasma refused to change its colour scheme");
  // The question now fails before a change is tried, so this sentence is about reading the scheme,
  // the one above about applying it.
  processes->results["/usr/bin/kreadconfig5"] = ProcessResult{"", "", 1};
  EXPECT_EQ(failure("appearance", {{"mode", "dark"}}), "KDE Plasma didn't say which colour scheme it shows");
}

// With nothing remembered: a theme's other form where it is installed; else GTK's own Adwaita pair.
TEST_F(SystemActionsTest, AppearanceSwitchesXfcesThemeToItsOtherForm) {
  services.currentDesktop = "XFCE";
  std::filesystem::create_directories(folder / "themes/Greybird-dark");
  std::filesystem::create_directories(folder / "themes/Greybird");
  const std::vector<std::string> get{"--channel", "xsettings", "--property", "/Net/ThemeName"};
  // The command that changes the theme is the one that asks for it with "--set" and the new name
  // added.
  const auto setTo = [&get](std::string theme) {
    std::vector<std::string> set = get;
    set.insert(set.end(), {"--set", std::move(theme)});
    return set;
  };
  // Greybird has both folders and goes to its other form. Plain has no "Plain-dark" folder, so it
  // falls back to Adwaita-dark.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"Greybird", "toggle", "Greybird-dark"},
      {"Greybird-dark", "toggle", "Greybird"},
      {"Plain", "dark", "Adwaita-dark"},
      {"Adwaita-dark", "light", "Adwaita"},
  };
  for (const auto& [current, mode, shown] : cases) {
    // A theme remembered in one round would be given back in the next, so each case starts with
    // nothing remembered.
    std::filesystem::remove(services.rememberedThemes);
    processes->runs.clear();
    processes->results["/usr/bin/xfconf-query"] = ProcessResult{current + "\n", "", 0};
    run("appearance", {{"mode", mode}});
    EXPECT_EQ(processes->runs, (std::vector<RecordedProcess>{{"/usr/bin/xfconf-query", get, std::nullopt, 15, {}},
                                                             {"/usr/bin/xfconf-query", setTo(shown), std::nullopt, 15, {}}}))
        << current << " " << mode;
  }
  processes->runs.clear();
  processes->results["/usr/bin/xfconf-query"] = ProcessResult{"Greybird-dark\n", "", 0};
  run("appearance", {{"mode", "dark"}});
  EXPECT_EQ(processes->runs.size(), 1u) << "the dark theme shown already is left as it is";
}

// XFCE's stock theme has no dark form: light after dark gives it back, not Adwaita, each run
// reading the note afresh. Adwaita-dark, shown for it, is not taken for the person's: a light
// theme chosen since goes to its own dark form. A note that can't be kept leaves the theme as it is.
TEST_F(SystemActionsTest, AppearanceGivesXfcesOwnThemeBack) {
  services.currentDesktop = "XFCE";
  std::filesystem::create_directories(folder / "themes/Greybird-dark");
  const auto switching = [this](std::string shown, std::string_view mode) {
    return appearanceShown("/usr/bin/xfconf-query", std::move(shown), mode);
  };
  EXPECT_EQ(switching("Xfce", "dark"), "Adwaita-dark");
  EXPECT_EQ(switching("Adwaita-dark", "light"), "Xfce");
  EXPECT_EQ(switching("Xfce", "toggle"), "Adwaita-dark");
  EXPECT_EQ(switching("Adwaita-dark", "toggle"), "Xfce");
  // Greybird was neither remembered nor shown by the step, so it replaces Xfce as the light theme,
  // and its installed dark form is taken instead of Adwaita-dark.
  EXPECT_EQ(switching("Greybird", "dark"), "Greybird-dark");
  EXPECT_EQ(switching("Greybird-dark", "light"), "Greybird");

  std::filesystem::remove(services.rememberedThemes);
  // An ordinary file stands where the note's folder would have to be, so keeping the note fails
  // with the system's "Not a directory".
  write(folder / "taken", "");
  services.rememberedThemes = folder / "taken/appearance-themes.json";
  processes->results["/usr/bin/xfconf-query"] = ProcessResult{"Xfce\n", "", 0};
  processes->runs.clear();
  EXPECT_EQ(failure("appearance", {{"mode", "dark"}}),
            "Brindlet left the appearance as it was, since it couldn't keep the theme shown now to give it back "
            "later: Not a directory");
  // The note is kept before the theme is set, so a failure to keep it means the second command is
  // never run.
  EXPECT_EQ(processes->runs.size(), 1u) << "only the theme was asked for";
}

TEST_F(SystemActionsTest, AppearanceOnAnotherDesktopFailsWithoutWritingAnything) {
  // No name, another desktop's name, and a list with no known item in it.
  for (const char* desktop : {"", "LXQt", "sway:wlroots"}) {
    services.currentDesktop = desktop;
    EXPECT_EQ(failure("appearance", {{"mode", "dark"}}),
              "Brindlet can switch between light and dark only on GNOME, KDE Plasma and XFCE, and this desktop "
              "isn't one of them.")
        << desktop;
  }
  EXPECT_TRUE(processes->runs.empty());
}

TEST_F(SystemActionsTest, NotificationsCarryTheirClick) {
  // A notification without a title gets the program's name, and one without a click setting
  // carries a click that does nothing.
  run("notification", {{"body", "Done"}});
  ASSERT_EQ(notifier->posted.size(), 1u);
  EXPECT_EQ(notifier->posted[0].title, "Brindlet");
  EXPECT_TRUE(notifier->posted[0].click.isNothing());
  EXPECT_EQ(failure("notification", {{"onClick", "macro"}}), "Choose the macro to run when it's clicked");
  EXPECT_EQ(failure("notification", {{"onClick", "file"}, {"openPath", "   "}}),
            "Choose the file or folder to open when it's clicked");
  EXPECT_EQ(failure("notification", {{"onClick", "link"}, {"openLink", " example "}}),
            "\u201Cexample\u201D isn't a whole web address, such as https://example.com");
  // Each of the failures came before posting, so the first notification is still the only one.
  EXPECT_EQ(notifier->posted.size(), 1u);
  services.notifier = nullptr;
  EXPECT_NE(failure("notification", {}), "(no error)");
}

TEST_F(SystemActionsTest, DialogsAndCalendarSayWhyTheyCannotRun) {
  EXPECT_EQ(failure("alert", {}), "Dialogs can only be shown while the Brindlet app is running.");
  const std::string unavailable = UnavailableCalendar::sentence();
  // The fixture sets no calendar. A date that can be read gets as far as that, spaces around it or
  // not, while one that can't is reported first.
  EXPECT_EQ(failure("showCalendar", {{"date", "  tomorrow "}}), unavailable);
  EXPECT_EQ(failure("showCalendar", {{"date", "someday"}}),
            "\u201Csomeday\u201D isn't a date I understand. Try today, tomorrow or 2026-03-14.");
  // The settings are checked before the calendar is needed: the title is missing here, then the
  // start can't be read, then the length is out of range.
  EXPECT_EQ(failure("createEvent", {{"start", "tomorrow 9:30"}}), "Missing value for \u201Ctitle\u201D");
  EXPECT_EQ(failure("createEvent", {{"title", "Call"}, {"start", "later"}}),
            "\u201Clater\u201D isn't a date and time I understand. Try tomorrow 09:00 or 2026-03-14 09:30.");
  // A week is 7 x 24 x 60 = 10080 minutes, so 10081 is the first whole number too long, while
  // 10080 passes and fails only for want of a calendar.
  for (const Value& minutes : {Value(0), Value(-5), Value(10081)}) {
    EXPECT_EQ(failure("createEvent", {{"title", "Call"}, {"start", "2026-03-14 09:30"}, {"minutes", minutes}}),
              "The length must be between 1 minute and a week");
  }
  EXPECT_EQ(failure("createEvent", {{"title", "Call"}, {"start", "2026-03-14 09:30"}, {"minutes", 10080}}),
            unavailable);
}

TEST_F(SystemActionsTest, CalendarStepsGoThroughTheStoreOnceAccessIsThere) {
  // Dates without a zone are read in the local one, so the zone is fixed for this test to make the
  // moments below exact.
  testing::ScopedEnvironment zone("TZ", "UTC");
  const auto store = std::make_shared<testing::FakeCalendar>();
  services.calendar = store;
  store->access = testing::FakeCalendar::Access::denied;
  EXPECT_EQ(failure("showCalendar", {}), CalendarAccess::accessSentence());
  EXPECT_TRUE(store->shownDays.empty());

  store->access = testing::FakeCalendar::Access::granted;
  now = Timestamp(std::chrono::seconds(1'773'046'740));  // 2026-03-09 08:59 UTC
  run("showCalendar", {{"date", "2026-03-14"}});
  // The day is shown as its midnight in UTC, 2026-03-14 00:00.
  EXPECT_EQ(store->shownDays, (std::vector<Timestamp>{Timestamp(std::chrono::seconds(1'773'446'400))}));

  // Access is granted, but the store still has no calendars.
  EXPECT_EQ(failure("createEvent", {{"title", "Call"}, {"start", "tomorrow 9:30"}}),
            "There's no calendar to add the event to");
  // Two calendars share a name but for its case, and the first can't be changed. Asking for " team
  // " therefore has to trim, ignore case and skip the read-only one, which leaves "TEAM".
  store->calendarList = {{.title = "Team", .allowsChanges = false},
                         {.title = "TEAM", .allowsChanges = true},
                         {.title = "Home", .allowsChanges = true, .isDefault = true}};
  EXPECT_EQ(failure("createEvent", {{"title", "Call"}, {"start", "tomorrow 9:30"}, {"calendar", "Work"}}),
            "There's no calendar called \u201CWork\u201D that events can be added to");
  // Tomorrow is counted from `now`, so on 2026-03-09 it is 2026-03-10, and the 0.5 minutes give an
  // event of 30 seconds.
  EXPECT_EQ(run("createEvent", {{"title", "Call"}, {"start", "tomorrow 9:30"}, {"minutes", 0.5},
                                {"calendar", " team "}, {"notes", "Agenda"}}),
            (Value::Dict{{"start", "2026-03-10 09:30"}, {"date", "2026-03-10"}, {"time", "09:30"},
                         {"calendar", "TEAM"}}));
  // With no calendar named, the event goes to the one marked as the default.
  EXPECT_EQ(run("createEvent", {{"title", "Week"}, {"start", "2026-03-14 09:30"}, {"minutes", 10080}}).at("calendar"),
            Value("Home"));
  ASSERT_EQ(store->saved.size(), 2u);
  EXPECT_EQ(store->saved[0].end - store->saved[0].start, std::chrono::seconds(30));
  EXPECT_EQ(store->saved[0].notes, "Agenda");
  EXPECT_EQ(store->saved[1].end - store->saved[1].start, std::chrono::hours(24 * 7));
}

TEST_F(SystemActionsTest, SystemStatusWithAndWithoutABattery) {
  network->ssid = "Home";
  supply->state = {.onAC = false, .batteryLevel = 42};
  EXPECT_EQ(run("systemInfo", {}), (Value::Dict{{"wifi", "Home"}, {"onPower", false}, {"batteryLevel", 42}}));
  network->ssid.reset();
  supply->state = {};
  // Without a battery the level stays in the result as a null value instead of being left out, and
  // the computer counts as being on mains power.
  EXPECT_EQ(run("systemInfo", {}), (Value::Dict{{"wifi", ""}, {"onPower", true}, {"batteryLevel", Value()}}));
}

TEST_F(SystemActionsTest, ConditionsAboutTheComputer) {
  supply->state = {.onAC = false, .batteryLevel = 19};
  EXPECT_TRUE(holds("battery", {}));
  EXPECT_TRUE(holds("power", {{"source", "battery"}}));
  EXPECT_FALSE(holds("power", {}));
  // Both comparisons are strict and the level is 20 unless set: 19 is below it, while 20 is
  // neither below nor above.
  supply->state.batteryLevel = 20;
  EXPECT_FALSE(holds("battery", {}));
  EXPECT_FALSE(holds("battery", {{"comparison", "above"}}));
  supply->state.batteryLevel.reset();
  // With no battery the condition is false before its level is converted; reading "many" as a
  // number would throw and end the test.
  EXPECT_FALSE(holds("battery", {{"level", "many"}}));

  // The limit itself belongs to "away": at 300 the person is away, and at 299.5 still active,
  // which is what the condition asks unless told otherwise.
  display->idle = 300;
  EXPECT_TRUE(holds("idle", {{"comparison", "away"}}));
  EXPECT_FALSE(holds("idle", {}));
  display->idle = 299.5;
  EXPECT_TRUE(holds("idle", {}));

  // With no name given any network will do, but there has to be one. A given name is trimmed and
  // then compared with its case.
  EXPECT_FALSE(holds("wifi", {}));
  network->ssid = "Home";
  EXPECT_TRUE(holds("wifi", {{"ssid", "  Home\t"}}));
  EXPECT_FALSE(holds("wifi", {{"ssid", "home"}}));
  EXPECT_TRUE(holds("wifi", {}));

  apps->running["org.example.Editor"] = {42};
  EXPECT_TRUE(holds("appRunning", {{"app", "org.example.Editor"}}));
  // The ID has to match in full, so its last part alone isn't enough.
  EXPECT_FALSE(holds("appRunning", {{"app", "Editor"}}));
}

TEST_F(SystemActionsTest, TimeRangesAcrossMidnightAndOnChosenDays) {
  setenv("TZ", "UTC", 1);
  const auto at = [](int day, int hour, int minute) {  // 2026-03-01 is a Sunday
    return TimeZone::utc().instant(LocalTime{.year = 2026, .month = 3, .day = day, .hour = hour, .minute = minute});
  };
  // The start is later than the end, so the range runs over midnight. Its end isn't part of it:
  // 05:59 is inside and 06:00 is not.
  const Value::Dict night{{"start", "22:00"}, {"end", "06:00"}};
  const std::vector<std::pair<Timestamp, bool>> cases = {
      {at(2, 23, 30), true}, {at(2, 5, 59), true}, {at(2, 6, 0), false}, {at(2, 21, 59), false}};
  for (const auto& [moment, expected] : cases) {
    now = moment;
    // Conditions take the time from `services.now`, while `now` feeds the clock that run() gives
    // to actions.
    services.now = [moment] { return moment; };
    EXPECT_EQ(holds("timeRange", night), expected);
  }
  services.now = [&] { return at(3, 1, 0); };  // Tuesday 01:00
  Value::Dict mondayNight = night;
  // Days count from Sunday as 1, so 2 is Monday and 3 is Tuesday. The hours after midnight belong
  // to the day they fall on: Tuesday 01:00 isn't part of Monday's range, though the night began on
  // Monday.
  mondayNight["weekdays"] = Value::list({2});
  EXPECT_FALSE(holds("timeRange", mondayNight));
  mondayNight["weekdays"] = Value::list({3});
  EXPECT_TRUE(holds("timeRange", mondayNight));
  // A range that starts and ends at the same time covers the whole day, so it holds at 01:00 too.
  EXPECT_TRUE(holds("timeRange", {{"start", "09:00"}, {"end", "09:00"}}));
  EXPECT_THROW(holds("timeRange", {{"start", "9am"}}), BrindletError);
}

}  // namespace
}  // namespace brindlet
