// Set Volume, Control Music, Set Appearance, Sleep and Keep Awake: the sound server's default
// output (pactl), media players on the session bus, the desktop's light or dark appearance, and
// the power controls.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "actions/desktop_appearance.h"
#include "actions/desktop_tools.h"
#include "actions/system_groups.h"
#include "base/brindlet_error.h"
#include "builtins/category.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

// Turns the mode into one pactl command on the default output and waits for its result. Success
// gives no outputs; a non-zero exit code becomes an error with a sentence to read.
asio::awaitable<Value::Dict> setVolume(SharedServices services, Params params, ActionContext context) {
  const std::string mode = params.string("mode");
  std::vector<std::string> arguments;
  // Mute is the fallback branch, so "mute" and any mode not tested here set the flag to 1. The
  // flag is set outright and not toggled, so running the same step twice leaves the same state.
  if (mode == "unmute") {
    arguments = {"set-sink-mute", "@DEFAULT_SINK@", "0"};
  } else if (mode == "level") {
    // The level is forced into range: 150 becomes "100%" and -5 becomes "0%". The clamp also keeps
    // a minus sign out of the argument, which pactl would read as a change relative to the present
    // volume.
    const std::int64_t level = std::clamp<std::int64_t>(params.integer("level"), 0, 100);
    arguments = {"set-sink-volume", "@DEFAULT_SINK@", std::to_string(level) + "%"};
  } else {
    arguments = {"set-sink-mute", "@DEFAULT_SINK@", "1"};
  }
  const ProcessResult result = co_await runTool(context, services->programs.soundServer, std::move(arguments));
  if (result.exitCode != 0) {
    // pactl's own two lines when nothing answers: one sentence instead.
    if (result.stderr.find("pa_context_connect") != std::string::npos) {
      throw BrindletError::message("The volume can't be changed: no sound server runs on this desktop.");
    }
    throw BrindletError::message(complaintOr(result, "The sound server refused to do that"));
  }
  co_return Value::Dict{};
}

// The music commands and the player methods that carry them out.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> musicCommands = {{
    {"pause", "Pause"},
    {"play", "Play"},
    {"playpause", "PlayPause"},
    {"next track", "Next"},
    {"previous track", "Previous"},
}};
constexpr std::string_view spotifyBusName = "org.mpris.MediaPlayer2.spotify";

// Sends one command to the running players, one after another, and reports which of the two
// groups, "Music" and "Spotify", were reached. No players running is no error: the "apps" output
// is then empty.
asio::awaitable<Value::Dict> music(SharedServices services, Params params, ActionContext) {
  const std::string command = params.string("command");
  // The match is exact and case-sensitive, so the first column of musicCommands has to equal the
  // choice values offered in settingsActions. An unknown command is refused before any player is
  // contacted.
  const auto found = std::find_if(musicCommands.begin(), musicCommands.end(),
                                  [&](const auto& entry) { return entry.first == command; });
  if (found == musicCommands.end()) {
    throw BrindletError::message("Unknown music command \u201C" + command + "\u201D");
  }
  const std::string method(found->second);
  std::vector<MusicPlayer> players;
  // Without a music service the list stays empty. The loop and the Spotify branch below then do
  // nothing, which is why they can use services->music without testing it again.
  if (services->music) players = co_await services->music->running();
  // Sorting by bus name makes the order in which players get the command independent of the order
  // running() lists them in.
  std::sort(players.begin(), players.end(),
            [](const MusicPlayer& a, const MusicPlayer& b) { return a.busName < b.busName; });

  // "Music" is every player that isn't Spotify; Spotify comes after them.
  std::vector<std::string> controlled;
  // A flag and not a count, because several players still give a single "Music" in the output.
  bool musicControlled = false;
  for (const MusicPlayer& player : players) {
    if (player.identity == "Spotify" || player.busName == spotifyBusName) continue;
    // Each command is awaited before the next one starts, so an exception from one player ends the
    // action and the players after it get nothing.
    co_await services->music->command(player.busName, method);
    musicControlled = true;
  }
  if (musicControlled) controlled.push_back("Music");
  const bool spotifyRuns = std::any_of(players.begin(), players.end(),
                                       [](const MusicPlayer& p) { return p.busName == spotifyBusName; });
  if (spotifyRuns) {
    std::string spotify(spotifyBusName);
    co_await services->music->command(std::move(spotify), method);
    controlled.push_back("Spotify");
  }
  std::string apps;
  // The separator is added only once something is in the text: both groups give "Music, Spotify",
  // one group gives its name alone.
  for (const std::string& app : controlled) apps += (apps.empty() ? "" : ", ") + app;
  co_return Value::Dict{{"apps", std::move(apps)}};
}

// Gives the power control or throws a readable error when there is none. The reference points into
// the services, so a caller has to keep its SharedServices alive while using it; the coroutines
// below do so by holding it as a by-value parameter.
PowerControl& powerControlOf(const SystemServices& services) {
  if (!services.powerControl) {
    throw BrindletError::message("This computer's power can't be controlled from here: there's no system bus.");
  }
  return *services.powerControl;
}

// "mac" suspends the whole computer and any other value only turns the display off. The power
// control is fetched first, so both choices fail with the same sentence where there is none.
asio::awaitable<Value::Dict> sleep(SharedServices services, Params params, ActionContext) {
  PowerControl& power = powerControlOf(*services);
  if (params.string("what") == "mac") {
    co_await power.suspend();
  } else {
    co_await power.displayOff();
  }
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> keepAwake(SharedServices services, Params params, ActionContext) {
  if (params.string("mode") == "stop") {
    // Stopping succeeds quietly when there's no power control, since nothing can be held awake
    // through it. Starting, further down, throws in that case.
    if (services->powerControl) co_await services->powerControl->stopKeepingAwake();
    co_return Value::Dict{};
  }
  const double minutes = params.number("minutes");
  // The test is written as a negated range so that NaN, for which every comparison is false, is
  // refused too. It has to come before the cast below, which is undefined for values that don't
  // fit the integer type.
  if (!(minutes > 0 && minutes <= 1440)) throw BrindletError::message("Minutes must be between 1 and 1440");
  // Fractions of a minute count, fractions of a second are dropped: 1.5 minutes gives 90 seconds,
  // and 2.51 minutes (150.6 seconds) gives 150.
  const auto period = std::chrono::seconds(static_cast<std::int64_t>(std::trunc(minutes * 60)));
  // The power control is looked up only after the minutes pass, so a bad number is reported ahead
  // of a missing system bus.
  co_await powerControlOf(*services).keepAwake(period);
  co_return Value::Dict{};
}

}  // namespace

// Pairs each descriptor with the coroutine that carries it out. The setting keys and choice values
// here are the very strings those coroutines compare, so a change on one side needs the same
// change on the other; "mac", for instance, is what sleep tests for behind the label "The
// computer". Through bound, each run operation holds its own share of the services, which
// therefore outlive this call.
std::vector<ActionDefinition> settingsActions(SharedServices services) {
  // Shared by the actions filed under the system category; Control Music is filed under apps
  // instead.
  const std::string system(Category::system);
  return {
      {.descriptor = {.type = "setVolume", .name = "Set Volume", .summary = "Change the volume, or mute and unmute",
                      .icon = "speaker.wave.2", .category = system, .namePrefix = "volume",
                      .params = {choiceSetting("mode", "Do",
                                               {{.value = "mute", .label = "Mute"},
                                                {.value = "unmute", .label = "Unmute"},
                                                {.value = "level", .label = "Set the level"}},
                                               "mute"),
                                 {.key = "level", .label = "Level (0\u2013100)", .kind = ParamKind::number(),
                                  .defaultValue = 50, .phrase = "{}%",
                                  .onlyWhen = ParamSpec::OnlyWhen{.key = "mode", .values = {"level"}}}},
                      .risk = ActionRisk::none()},
       .run = bound(services, setVolume)},
      {.descriptor = {.type = "music", .name = "Control Music", .summary = "Play, pause or skip in the media players that are open",
                      .icon = "playpause", .category = std::string(Category::apps), .namePrefix = "music",
                      .params = {choiceSetting("command", "Do",
                                               {{.value = "pause", .label = "Pause"},
                                                {.value = "play", .label = "Play"},
                                                {.value = "playpause", .label = "Play or pause"},
                                                {.value = "next track", .label = "Next track"},
                                                {.value = "previous track", .label = "Previous track"}},
                                               "pause", "Affects every media player that's open, Spotify too. It never opens them.")},
                      .outputs = {{.key = "apps", .label = "Which apps it controlled"}},
                      .risk = ActionRisk::none()},
       .run = bound(services, music)},
      {.descriptor = {.type = "appearance", .name = "Set Appearance", .summary = "Switch the desktop between Light and Dark",
                      .icon = "circle.lefthalf.filled", .category = system, .namePrefix = "appearance",
                      .params = {choiceSetting("mode", "Switch to",
                                               {{.value = "dark", .label = "Dark"},
                                                {.value = "light", .label = "Light"},
                                                {.value = "toggle", .label = "The other one"}},
                                               "toggle")},
                      .risk = ActionRisk::none()},
       .run = bound(services, setAppearance)},
      {.descriptor = {.type = "sleep", .name = "Sleep", .summary = "Put the display or the whole computer to sleep",
                      .icon = "moon", .category = system, .namePrefix = "sleep",
                      .params = {choiceSetting("what", "Put to sleep",
                                               {{.value = "display", .label = "The display"},
                                                {.value = "mac", .label = "The computer"}},
                                               "display",
                                               "Sleeping the display also locks the computer if it's set to require a "
                                               "password straight away")},
                      .risk = ActionRisk::none()},
       .run = bound(services, sleep)},
      {.descriptor = {.type = "keepAwake", .name = "Keep Awake", .summary = "Stop the computer sleeping for a while",
                      .icon = "cup.and.saucer", .category = system, .namePrefix = "awake",
                      .params = {choiceSetting("mode", "Do",
                                               {{.value = "start", .label = "Keep awake for"},
                                                {.value = "stop", .label = "Stop keeping awake"}},
                                               "start"),
                                 {.key = "minutes", .label = "Minutes", .kind = ParamKind::number(),
                                  .defaultValue = 60, .phrase = "{} min",
                                  .onlyWhen = ParamSpec::OnlyWhen{.key = "mode", .values = {"start"}}}},
                      .risk = ActionRisk::none()},
       .run = bound(services, keepAwake)},
  };
}

}  // namespace brindlet::SystemItems
