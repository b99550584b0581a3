// The triggers that the system's own events start: keyboard shortcuts, the clock, apps, Wi-Fi,
// power, sleep and lock, files, drives, displays, battery, idle time, network and appearance.
#include <climits>
#include <cmath>

#include "builtins/file_paths.h"
#include "builtins/triggers/trigger_groups.h"
#include "builtins/triggers/trigger_matching.h"
#include "builtins/triggers/triggers.h"
#include "logic/clock.h"
#include "logic/name_pattern.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

// 1440, one more than the last minute of a day, 23:59, which is 1439.
constexpr int minutesPerDay = 24 * 60;

// The event word alone decides.
bool eventOnly(const TriggerConfig& trigger, const Value::Dict& payload) {
  return eventMatches(trigger, payload, "any");
}

// The press of this very trigger's shortcut: several triggers may share one combination.
bool hotkeyMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // The match rests on the trigger's own id, not on the combination, so a press meant for one
  // trigger does not start another that shares its keys.
  return holdsText(payload, "triggerID", trigger.id.string());
}

// The set minute, on one of the chosen days (none chosen: every day). Keyed by the minute of
// the day.
PreparedTrigger prepareTime(const TriggerConfig& trigger) {
  // The setting is parsed once here and the matcher keeps the resulting number. A time of 09:00
  // becomes minute 540, and the key is the text "540".
  const auto wanted = Clock::minutes(textOf(trigger.params, "time"));
  // A time that can't be read leaves nothing to key by, so the trigger gets no key and a matcher
  // that refuses every event.
  if (!wanted) return {.key = std::nullopt, .matches = [](const Value::Dict&, const TriggerEventView*) { return false; }};
  const auto chosen = trigger.params.find(std::string_view("weekdays"));
  // A missing setting is turned into an empty list, which stands for every day. The matcher owns
  // its copy of the days, so it doesn't depend on the trigger config staying alive.
  Value days = chosen == trigger.params.end() ? Value(Value::List{}) : chosen->second;
  return {.key = std::to_string(*wanted),
          .matches = [wanted = *wanted, days = std::move(days)](const Value::Dict& payload, const TriggerEventView*) {
            const auto now = Clock::minutes(textOf(payload, "time"));
            const auto weekday = numberOf(payload, "weekday");
            // The minute is compared here as well as through the key, so the matcher gives the
            // right answer by itself. An event without a readable time or weekday is refused, even
            // when no days are chosen.
            if (!now || !weekday || *now != wanted) return false;
            const double day = std::trunc(*weekday);
            // Converting a double that doesn't fit into an int is undefined behaviour, so the size
            // is checked before the cast. The test is written as a negated <= so that NaN, for
            // which each such comparison is false, is refused too.
            if (!(std::fabs(day) <= INT_MAX)) return false;
            return Clock::weekdayMatches(days, static_cast<int>(day));
          }};
}

// The event's side of the key that prepareTime makes. Both must write the minute of the day in the
// same way, through std::to_string, or a time trigger would never meet its event. An event with no
// readable time has no key.
std::optional<std::string> minuteOfEvent(const Value::Dict& payload) {
  const auto now = Clock::minutes(textOf(payload, "time"));
  if (!now) return std::nullopt;
  return std::to_string(*now);
}

// Every so many whole minutes, counted from midnight.
bool intervalMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  const auto minutes = numberOf(trigger.params, "minutes");
  // Anything under one minute is refused, because 0.5 would be cut to 0 below and a remainder by
  // zero is undefined. The negated >= refuses NaN as well.
  if (!minutes || !(*minutes >= 1)) return false;
  const auto now = Clock::minutes(textOf(payload, "time"));
  if (!now) return false;
  // Fractions are dropped, so 7.9 minutes acts as 7.
  const double every = std::trunc(*minutes);
  // Of the minutes of a day only midnight is a multiple of a day or more, however large.
  if (every >= minutesPerDay) return *now == 0;
  // The check above keeps the value under 1440, so the cast always fits. The count restarts at
  // midnight: with 50 minutes the last match of a day is 23:20, minute 1400, and the next comes 40
  // minutes later at 00:00.
  return *now % static_cast<int>(every) == 0;
}

// Keyed by the app, when one is set.
PreparedTrigger prepareApp(const TriggerConfig& trigger) {
  // The event choice is prepared once and moved into whichever matcher is returned, so the config
  // isn't read again for each event.
  PreparedChoice event(trigger, "event", "any");
  std::string app = textOf(trigger.params, "app");
  if (app.empty()) {
    // Without an app there is nothing to key by, and the event choice alone decides.
    return {.key = std::nullopt, .matches = [event = std::move(event)](const Value::Dict& payload, const TriggerEventView*) {
              return event.fits(payload);
            }};
  }
  // The key is in Unicode normal form C, so an id spelled with composed or with combining
  // characters gives the same key. The matcher keeps the text as it was set.
  std::string key = text::nfc(app);
  return {.key = std::move(key),
          .matches = [event = std::move(event), app = std::move(app)](const Value::Dict& payload, const TriggerEventView*) {
            // The app is checked again even though the key already narrows by it, so the result
            // doesn't hang on how events are sorted by key.
            return event.fits(payload) && holdsText(payload, "bundleID", app);
          }};
}

// Reads the same payload field that prepareApp's matcher compares. If one side moves to another
// field the other must follow, or keyed triggers would miss their events.
std::optional<std::string> appOfEvent(const Value::Dict& payload) { return keyTextOf(payload, "bundleID"); }

// The wanted network may be the one joined or the one left.
bool wifiMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  if (!eventMatches(trigger, payload, "any")) return false;
  const std::string network = textOf(trigger.params, "ssid");
  // An empty setting takes every network. For a move from Home to Office whose payload has Office
  // as "ssid" and Home as "previousSSID", a trigger set to either name passes this test.
  return network.empty() || holdsText(payload, "ssid", network) ||
         holdsText(payload, "previousSSID", network);
}

// A truth setting; missing or unreadable counts as off.
bool isOn(const Value::Dict& values, std::string_view key) {
  const auto entry = values.find(key);
  if (entry == values.end()) return false;
  try {
    // A value that asBool rejects with a BrindletError must not break off the preparing of a
    // trigger, so it reads as off. Other exceptions still pass through.
    return entry->second.asBool();
  } catch (const BrindletError&) {
    return false;
  }
}

// Keyed by the watched folder, its path normalised once.
PreparedTrigger prepareFile(const TriggerConfig& trigger) {
  PreparedChoice event(trigger, "event", "any");
  // The folder is compared with the payload's "watched" text, so events must carry the path in
  // this same normalised form.
  std::string folder = normalizePath(textOf(trigger.params, "path"));
  std::string key = text::nfc(folder);
  // The pattern is compiled once, since file events can come in bursts. It sits behind a shared
  // pointer so that copies of the matcher share one compiled pattern instead of each copying it,
  // and const keeps them from changing it for one another.
  auto pattern = std::make_shared<const std::optional<Regex>>(NamePattern::regex(textOf(trigger.params, "matching")));
  const bool subfolders = isOn(trigger.params, "subfolders");
  return {.key = std::move(key),
          .matches = [event = std::move(event), folder = std::move(folder), pattern,
                      subfolders](const Value::Dict& payload, const TriggerEventView*) {
            // The event and folder are tested before the name, so the pattern runs only for events
            // that are otherwise wanted.
            if (!event.fits(payload) || !holdsText(payload, "watched", folder)) return false;
            if (!NamePattern::fits(textOf(payload, "name"), *pattern)) return false;
            if (subfolders) return true;
            // Reached only when subfolders are off. Depth 0 is an item directly in the watched
            // folder, and an event that gives no depth is treated the same way; depth 1, an item
            // one folder down, is refused.
            const auto depth = numberOf(payload, "depth");
            return !depth || *depth == 0;
          }};
}

// The event's side of prepareFile's key. It names the watched folder rather than the changed
// item's own path, so a change deep in a subfolder still reaches the trigger that watches the top.
std::optional<std::string> folderOfEvent(const Value::Dict& payload) { return keyTextOf(payload, "watched"); }

bool volumeMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  if (!eventMatches(trigger, payload, "any")) return false;
  const std::string setting = textOf(trigger.params, "name");
  // This is a view into setting, which therefore has to stay a named local for as long as drive is
  // used. A setting of blanks alone trims to nothing and accepts every drive.
  const std::string_view drive = text::trimmedSpacesAndTabs(setting);
  return drive.empty() || text::caseInsensitiveEqual(drive, textOf(payload, "name"));
}

// Fires once, as the level crosses the threshold in the chosen direction.
bool batteryMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  const auto now = numberOf(payload, "level");
  const auto before = numberOf(payload, "previousLevel");
  const auto threshold = numberOf(trigger.params, "level");
  // A crossing needs both readings and a threshold. An event that lacks the previous level can't
  // show one and is refused.
  if (!now || !before || !threshold) return false;
  if (text::canonicallyEqual(textOf(trigger.params, "comparison"), "above")) {
    // The threshold itself belongs to the side the level comes from. Above 80, a step from 80 to
    // 81 matches, and the next one from 81 to 82 does not.
    return *before <= *threshold && *now > *threshold;
  }
  // Any comparison other than "above", including a missing one, is handled as below. With 20, a
  // step from 20 to 19 matches, while 21 to 20 has not crossed yet and 19 to 18 already had. A
  // jump from 25 to 10 matches too, as only the two ends are compared.
  return *before >= *threshold && *now < *threshold;
}

// Fires once as the idle time reaches the minutes, or on coming back after at least that long.
bool idleMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  const auto minutes = numberOf(trigger.params, "minutes");
  // Zero, negative and NaN minutes are refused, so the threshold below is always above zero.
  if (!minutes || !(*minutes > 0)) return false;
  // The payload counts in seconds, so 5 minutes becomes 300. Fractions are kept: 0.5 minutes is 30
  // seconds.
  const double threshold = *minutes * 60;
  // A trigger saved without an event word is handled as "idle".
  const std::string wanted = textOf(trigger.params, "event", "idle");
  const std::string came = textOf(payload, "event");
  // Going idle has no event word of its own. It is worked out from the regular "tick" events,
  // which is why the setting and the payload are compared with different words here instead of
  // through eventMatches.
  if (text::canonicallyEqual(wanted, "idle") && text::canonicallyEqual(came, "tick")) {
    const auto idle = numberOf(payload, "idleSeconds");
    const auto previous = numberOf(payload, "previousIdleSeconds");
    // With a threshold of 300 seconds, a tick that goes from 290 to 300 matches, and the next one,
    // from 300 to 310, does not. The previous reading is what keeps a long idle spell from
    // matching on each tick.
    return idle && previous && *previous < threshold && *idle >= threshold;
  }
  if (text::canonicallyEqual(wanted, "returned") && text::canonicallyEqual(came, "returned")) {
    // A missing away time counts as 0, which is below every threshold that gets this far, so such
    // an event is refused. An absence of exactly the threshold is enough.
    return numberOf(payload, "awaySeconds").value_or(0) >= threshold;
  }
  return false;
}

// The choices followed by "any", which lets every event through.
std::vector<Choice> withAny(std::vector<Choice> choices, std::string anyLabel) {
  // The list is taken by value, so the caller's choices aren't changed, and "any" always ends up
  // last in the picker.
  choices.push_back({"any", std::move(anyLabel)});
  return choices;
}

// The key is fixed to "event" because that is the setting the matchers above read. The default
// should be one of the given choices; "any" qualifies only for lists that went through withAny, as
// with the appearance trigger.
ParamSpec eventSetting(std::string label, std::vector<Choice> choices, std::string defaultEvent) {
  return {.key = "event",
          .label = std::move(label),
          .kind = ParamKind::choice(std::move(choices)),
          .defaultValue = std::move(defaultEvent)};
}

// Shared by the triggers that report their event word under the plain label; file, idle and
// appearance spell out the possible words in labels of their own.
OutputSpec whatHappened() { return {.key = "event", .label = "What happened"}; }

}  // namespace

// Each call builds the whole list anew. A definition's matches is either a plain function, which
// reads the settings for each event, or a PreparedMatch, which pairs a function that readies one
// trigger with one that takes the key from an event; time, app and file use the second form. Param
// keys must stay equal to the strings their matchers look up, since nothing here ties the two
// together at compile time. Designated initialisers must also follow the order in which the fields
// are declared.
std::vector<TriggerDefinition> systemTriggers() {
  return {
      {.descriptor = {.type = "hotkey",
                      .name = "Keyboard Shortcut",
                      .summary = "A global key combination",
                      .icon = "keyboard",
                      .params = {{.key = "hotkey",
                                  .label = "Shortcut",
                                  .kind = ParamKind::hotkey(),
                                  .defaultValue = Value(),
                                  .required = true}},
                      .outputs = {{.key = "key", .label = "Shortcut"}}},
       .matches = hotkeyMatches},
      {.descriptor =
           {.type = "time",
            .name = "Time of Day",
            .summary = "At a set time, on chosen days",
            .icon = "clock",
            .params = {{.key = "time", .label = "At", .kind = ParamKind::time(), .defaultValue = "09:00"},
                       {.key = "weekdays",
                        .label = "On",
                        .kind = ParamKind::weekdays(),
                        .defaultValue = Value::List{},
                        .help = "None selected = every day"}},
            .outputs = timeOutputs()},
       .matches = PreparedMatch{prepareTime, minuteOfEvent}},
      {.descriptor = {.type = "interval",
                      .name = "Every…",
                      .summary = "Repeatedly, every so many minutes",
                      .icon = "timer",
                      .params = {{.key = "minutes",
                                  .label = "Minutes",
                                  .kind = ParamKind::number(),
                                  .defaultValue = 30,
                                  .help = "Counted from midnight, so 30 fires at :00 and :30",
                                  .phrase = "every {} min"}},
                      .outputs = timeOutputs()},
       .matches = intervalMatches},
      {.descriptor =
           {.type = "app",
            .name = "Application",
            .summary = "An app launches, quits, or comes to the front",
            .icon = "app.dashed",
            .params = {eventSetting("When",
                                    {{"launched", "Launches"},
                                     {"quit", "Quits"},
                                     {"activated", "Comes to the front"},
                                     {"deactivated", "Leaves the front"}},
                                    "launched"),
                       {.key = "app", .label = "App", .kind = ParamKind::app(), .placeholder = "Any app"}},
            .outputs = {whatHappened(),
                        {.key = "appName", .label = "App name"},
                        {.key = "bundleID", .label = "App ID"}}},
       .matches = PreparedMatch{prepareApp, appOfEvent}},
      {.descriptor = {.type = "wifi",
                      .name = "Wi-Fi",
                      .summary = "Joining or leaving a Wi-Fi network",
                      .icon = "wifi",
                      .params = {eventSetting("When",
                                              withAny({{"connected", "Connects to"},
                                                       {"disconnected", "Disconnects from"}},
                                                      "Changes"),
                                              "connected"),
                                 {.key = "ssid",
                                  .label = "Network",
                                  .kind = ParamKind::device(DeviceKind::wifiNetwork),
                                  .placeholder = "Any network",
                                  .help = "Needs Location permission so the desktop reveals network names"}},
                      .outputs = {whatHappened(),
                                  {.key = "ssid", .label = "Network name"},
                                  {.key = "previousSSID", .label = "Previous network"}}},
       .matches = wifiMatches},
      {.descriptor = {.type = "power",
                      .name = "Power",
                      .summary = "Plugging in or unplugging the charger",
                      .icon = "powerplug",
                      .params = {eventSetting(
                          "When",
                          withAny({{"pluggedIn", "Plugged in"}, {"unplugged", "Unplugged"}}, "Either"),
                          "pluggedIn")},
                      .outputs = {whatHappened(), {.key = "batteryLevel", .label = "Battery %"}}},
       .matches = eventOnly},
      {.descriptor = {.type = "system",
                      .name = "Sleep & Lock",
                      .summary = "The computer sleeps, wakes, locks or unlocks",
                      .icon = "moon.zzz",
                      .params = {eventSetting("When",
                                              {{"wake", "Wakes up"},
                                               {"sleep", "Goes to sleep"},
                                               {"screenLocked", "Screen locks"},
                                               {"screenUnlocked", "Screen unlocks"}},
                                              "wake")},
                      .outputs = {whatHappened()}},
       .matches = eventOnly},
      {.descriptor =
           {.type = "file",
            .name = "File or Folder Changes",
            .summary = "Something is added, changed or removed",
            .icon = "folder.badge.gearshape",
            .params = {{.key = "path",
                        .label = "Watch",
                        .kind = ParamKind::file(),
                        .placeholder = "~/Downloads",
                        .required = true},
                       eventSetting(
                           "When something is",
                           withAny({{"added", "Added"}, {"changed", "Changed"}, {"removed", "Removed"}},
                                   "Added, changed or removed"),
                           "added"),
                       {.key = "matching",
                        .label = "Only if named",
                        .kind = ParamKind::text(),
                        .placeholder = "*.deb, *.rpm",
                        .help = "Only items whose name fits one of these, separated by commas. * stands for "
                                "any text, ? for any one character; capitals don't matter. Leave empty for "
                                "any name."},
                       {.key = "subfolders",
                        .label = "Include subfolders",
                        .kind = ParamKind::boolean(),
                        .defaultValue = false}},
            .outputs = {{.key = "event", .label = "What happened (added, changed, removed)"},
                        {.key = "path", .label = "Full path of the item"},
                        {.key = "name", .label = "Its name"},
                        {.key = "folder", .label = "The folder it's in"}}},
       .matches = PreparedMatch{prepareFile, folderOfEvent}},
      {.descriptor = {.type = "volume",
                      .name = "Drive Connected",
                      .summary = "A disk or memory card is plugged in or ejected",
                      .icon = "externaldrive",
                      .params = {eventSetting(
                                     "When a drive is",
                                     withAny({{"connected", "Connected"}, {"ejected", "Ejected"}}, "Either"),
                                     "connected"),
                                 {.key = "name",
                                  .label = "Drive",
                                  .kind = ParamKind::device(DeviceKind::drive),
                                  .placeholder = "Any drive"}},
                      .outputs = {whatHappened(),
                                  {.key = "name", .label = "Drive name"},
                                  {.key = "path", .label = "Where it's mounted"}}},
       .matches = volumeMatches},
      {.descriptor = {.type = "display",
                      .name = "Display Connected",
                      .summary = "A monitor is plugged in or unplugged",
                      .icon = "display.2",
                      .params = {eventSetting(
                          "When a display is",
                          withAny({{"connected", "Connected"}, {"disconnected", "Disconnected"}}, "Either"),
                          "connected")},
                      .outputs = {whatHappened(), {.key = "count", .label = "Displays now connected"}}},
       .matches = eventOnly},
      {.descriptor = {.type = "battery",
                      .name = "Battery Level",
                      .summary = "The battery drops below, or climbs above, a level",
                      .icon = "battery.25",
                      .params = {{.key = "comparison",
                                  .label = "When it goes",
                                  .kind = ParamKind::choice({{"below", "Below"}, {"above", "Above"}}),
                                  .defaultValue = "below"},
                                 {.key = "level",
                                  .label = "Percent",
                                  .kind = ParamKind::number(),
                                  .defaultValue = 20,
                                  .phrase = "{}%"}},
                      .outputs = {{.key = "level", .label = "Battery %"},
                                  {.key = "previousLevel", .label = "Battery % before"}}},
       .matches = batteryMatches},
      {.descriptor = {.type = "idle",
                      .name = "Idle",
                      .summary = "You stop using the computer for a while, or come back",
                      .icon = "figure.walk",
                      .params = {eventSetting("When",
                                              {{"idle", "The computer has been unused for"},
                                               {"returned", "I come back after at least"}},
                                              "idle"),
                                 {.key = "minutes",
                                  .label = "Minutes",
                                  .kind = ParamKind::number(),
                                  .defaultValue = 5,
                                  .phrase = "{} min"}},
                      .outputs = {{.key = "event", .label = "What happened (idle, returned)"},
                                  {.key = "awayMinutes", .label = "Minutes away"}}},
       .matches = idleMatches},
      {.descriptor = {.type = "network",
                      .name = "Network",
                      .summary = "The internet connection comes, goes or switches",
                      .icon = "network",
                      .params = {eventSetting(
                          "When the computer",
                          withAny({{"online", "Gets a connection"},
                                   {"offline", "Loses its connection"},
                                   {"changed", "Switches connection (e.g. Wi-Fi to cable)"}},
                                  "Any of these"),
                          "offline")},
                      .outputs = {whatHappened(),
                                  {.key = "connection",
                                   .label = "wifi, ethernet, cellular, other or none",
                                   .values = OutputValues::fixed({{"wifi", "Wi-Fi"},
                                                                  {"ethernet", "Ethernet"},
                                                                  {"cellular", "Cellular"},
                                                                  {"other", "Other"},
                                                                  {"none", "None"}})}}},
       .matches = eventOnly},
      {.descriptor = {.type = "appearance",
                      .name = "Appearance",
                      .summary = "The desktop switches between Light and Dark",
                      .icon = "circle.lefthalf.filled",
                      .params = {eventSetting(
                          "When it turns", withAny({{"dark", "Dark"}, {"light", "Light"}}, "Either"), "any")},
                      .outputs = {{.key = "event", .label = "dark or light"}}},
       .matches = eventOnly},
  };
}

}  // namespace brindlet::Builtins
