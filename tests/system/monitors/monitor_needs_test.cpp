// What the switched-on macros ask the on-demand watchers to watch.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "monitors/monitor_needs.h"

namespace brindlet {
namespace {

// Builds macros from a list of triggers, passes them to monitorNeeds() and compares the Needs that
// come back, field by field or as a whole. Nothing is watched here: the tests are about how
// trigger types and their parameters become requests, and how the requests of several macros are
// merged. The two helpers fill in just the type, the parameters and the enabled flag, and leave
// the rest of a macro at its defaults. Much of the checking is in tables, where a trace names the
// case that failed.
Macro with(std::vector<TriggerConfig> triggers, bool enabled = true) {
  Macro macro;
  macro.isEnabled = enabled;
  macro.triggers = std::move(triggers);
  return macro;
}

TriggerConfig trigger(std::string type, Value::Dict params = {}) {
  TriggerConfig made;
  made.type = std::move(type);
  made.params = std::move(params);
  return made;
}

TEST(MonitorNeeds, NothingWithoutSwitchedOnMacros) {
  EXPECT_EQ(monitorNeeds({}), SystemMonitors::Needs{});
  // With the macro switched on, these two triggers would ask for a path and for mail.
  EXPECT_EQ(monitorNeeds({with({trigger("file", {{"path", Value("/tmp")}}), trigger("mail")}, false)}),
            SystemMonitors::Needs{});
}

// Each trigger type, on a snoozed macro (snoozing doesn't stop the watching), asks for its
// watcher and nothing else; a type in the wrong case asks for nothing.
TEST(MonitorNeeds, EachTriggerTypeAsksForItsWatcher) {
  using Needs = SystemMonitors::Needs;
  // The expectation edits a default Needs, so the fields it leaves alone must still have their
  // defaults. A trigger that asked for more than its own watcher would fail the comparison.
  struct Case {
    TriggerConfig trigger;
    std::function<void(Needs&)> expected;
  };
  // A media trigger that names no device wants both camera and microphone, and a location without
  // a radius gets 200 m. A hotkey trigger asks for nothing in Needs.
  const Case cases[] = {
      {trigger("file", {{"path", Value("~/Downloads")}}), [](Needs& n) { n.watchedPaths = {"~/Downloads"}; }},
      {trigger("notification", {{"name", Value("com.example.done")}}),
       [](Needs& n) { n.notificationNames = {"com.example.done"}; }},
      {trigger("calendarInvite"), [](Needs& n) { n.calendarInvitations = true; }},
      {trigger("calendarEvent"), [](Needs& n) { n.calendarEvents = true; }},
      {trigger("mail"), [](Needs& n) { n.mail = true; }},
      {trigger("window"), [](Needs& n) { n.frontWindow = true; }},
      {trigger("media"), [](Needs& n) { n.camera = n.microphone = true; }},
      {trigger("audioOutput"), [](Needs& n) { n.soundOutput = true; }},
      {trigger("screenshot"), [](Needs& n) { n.screenshots = true; }},
      {trigger("idle"), [](Needs& n) { n.userIdle = true; }},
      {trigger("typedText", {{"text", Value(";addr")}}), [](Needs& n) { n.typedAbbreviations = {{";addr", true}}; }},
      {trigger("location", {{"place", Value("52.52,13.405")}}),
       [](Needs& n) { n.places = {WatchedPlace{"52.52000,13.40500,200", 52.52, 13.405, 200}}; }},
      {trigger("Mail"), [](Needs&) {}},
      {trigger("hotkey"), [](Needs&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger.type);
    Macro snoozed = with({c.trigger});
    // An hour ahead on the real clock, so the macro is still snoozed when monitorNeeds() runs.
    snoozed.snoozedUntil = std::chrono::system_clock::now() + std::chrono::hours(1);
    Needs expected;
    c.expected(expected);
    EXPECT_EQ(monitorNeeds({snoozed}), expected);
  }
}

TEST(MonitorNeeds, AMediaTriggerWatchesOnlyTheDeviceItNames) {
  // nullopt leaves the parameter out altogether, which must give the same answer as "any": both
  // devices.
  const auto media = [](std::optional<const char*> device) {
    Value::Dict params;
    if (device) params.emplace("device", Value(*device));
    const SystemMonitors::Needs needs = monitorNeeds({with({trigger("media", params)})});
    return std::pair(needs.camera, needs.microphone);
  };
  EXPECT_EQ(media("camera"), std::pair(true, false));
  EXPECT_EQ(media("microphone"), std::pair(false, true));
  EXPECT_EQ(media("any"), std::pair(true, true));
  EXPECT_EQ(media(std::nullopt), std::pair(true, true));
}

TEST(MonitorNeeds, TypedAbbreviationsEraseUnlessToldNotToAndTheLaterOneWins) {
  const SystemMonitors::Needs needs = monitorNeeds({
      with({trigger("typedText", {{"text", Value(";addr")}}), trigger("typedText", {{"text", Value("")}}),
            trigger("typedText", {{"text", Value(";sig")}, {"replace", Value(false)}}),
            trigger("typedText", {{"text", Value(";odd")}, {"replace", Value(Value::List{})}})}),
      with({trigger("typedText", {{"text", Value(";addr")}, {"replace", Value(false)}})}),
  });
  // The first macro sets ";addr" to true and the second turns it to false, since the later trigger
  // wins. The empty text adds no entry. A "replace" that is a list and not a bool counts as not
  // given, so ";odd" keeps the default, true.
  EXPECT_EQ(needs.typedAbbreviations,
            (std::map<std::string, bool>{{";addr", false}, {";sig", false}, {";odd", true}}));
}

TEST(MonitorNeeds, PlacesReadTheirPointAndRadius) {
  // An empty place means that the parameters must give no watched place at all.
  struct Case {
    const char* what;
    Value::Dict params;
    std::optional<WatchedPlace> place;
  };
  // The key is built from the numbers as read, not from the text typed: "52.52, 13.405" and
  // "52.52,13.405" both start "52.52000,13.40500", to five decimals, and the radius follows. The
  // radius in the key is the one in use, so 20 appears as 50. A latitude of 95 is past the pole at
  // 90, so that trigger is left out.
  const Case cases[] = {
      {"no radius: 200 m", {{"place", Value("52.52, 13.405")}}, WatchedPlace{"52.52000,13.40500,200", 52.52, 13.405, 200}},
      {"a small radius is raised to 50 m",
       {{"place", Value("52.52,13.405")}, {"radius", Value(20)}},
       WatchedPlace{"52.52000,13.40500,50", 52.52, 13.405, 50}},
      {"a radius that is no finite number: 200 m",
       {{"place", Value("52.52,13.405")}, {"radius", Value(std::numeric_limits<double>::infinity())}},
       WatchedPlace{"52.52000,13.40500,200", 52.52, 13.405, 200}},
      {"a place out of range", {{"place", Value("95, 13")}}, std::nullopt},
      {"no place", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto places = monitorNeeds({with({trigger("location", c.params)})}).places;
    if (c.place) {
      EXPECT_EQ(places, std::set<WatchedPlace>{*c.place});
    } else {
      EXPECT_TRUE(places.empty());
    }
  }
  // One place watched by two macros is watched once.
  const Value::Dict same{{"place", Value("1,2")}};
  // Both macros give an equal WatchedPlace, key and radius included, and a set keeps equal items
  // once.
  EXPECT_EQ(monitorNeeds({with({trigger("location", same)}), with({trigger("location", same)})}).places.size(), 1u);
}

}  // namespace
}  // namespace brindlet
