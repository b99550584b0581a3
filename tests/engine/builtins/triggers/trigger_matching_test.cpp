// The match rule of every built-in trigger type, one table of cases per rule, settings missing
// included; and the event, device and name tests the rules share.
#include "builtins/triggers/trigger_matching.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "builtins/helpers/places.h"
#include "builtins/triggers/triggers.h"
#include "engine/builtins/triggers/trigger_rule_cases.h"

namespace brindlet {
namespace {

using testing::MatchCase;
using testing::triggerID;

// Finds the built-in trigger whose descriptor carries this type and hands it to the shared case
// runner. The lookup runs to the end of the table, so with a repeated type the last entry would be
// tested. The pointer is used after the loop, so the table has to outlive it.
void expectRule(std::string_view type, const std::vector<MatchCase>& cases) {
  const TriggerDefinition* definition = nullptr;
  for (const auto& trigger : Builtins::triggers()) {
    if (trigger.descriptor.type == type) definition = &trigger;
  }
  // A fatal check, because the next line dereferences the pointer. It returns from this helper
  // alone: the calling test carries on, so a loop over several types still reaches the others.
  ASSERT_TRUE(definition) << type;
  testing::expectRule(*definition, cases);
}

// Lets a table write list({}) or list({true}) where a setting holds a list. An empty list is a
// present setting, which the rows can tell apart from a missing one.
Value list(std::initializer_list<Value> items) { return Value::list(items); }

// A missing setting behaves like the wildcard word, and the wildcard fires even when the payload
// has no event. With a real word set, the payload must carry the same word in the same case.
TEST(TriggerMatching, EventMatches) {
  struct Case {
    Value::Dict settings;
    Value::Dict payload;
    // The word that counts as the wildcard, chosen by the caller. With "*" here, "any" turns into
    // an ordinary word and no longer fits event "x".
    std::string any;
    bool fires;
  };
  // Values are compared as text, so the number 1 fits "1". A setting that is present but null
  // reads as empty text: it is not the wildcard, fits an event of "", and still fails when the
  // payload has no event at all.
  const std::vector<Case> cases = {
      {{}, {{"event", "connected"}}, "any", true},
      {{}, {}, "any", true},
      {{{"event", "any"}}, {}, "any", true},
      {{{"event", "connected"}}, {}, "any", false},
      {{{"event", "connected"}}, {{"event", "connected"}}, "any", true},
      {{{"event", "connected"}}, {{"event", "Connected"}}, "any", false},
      {{{"event", "connected"}}, {{"event", "disconnected"}}, "any", false},
      {{{"event", "*"}}, {{"event", "x"}}, "*", true},
      {{{"event", "any"}}, {{"event", "x"}}, "*", false},
      {{{"event", 1}}, {{"event", "1"}}, "any", true},
      {{{"event", Value()}}, {{"event", ""}}, "any", true},
      {{{"event", Value()}}, {}, "any", false},
  };
  // Counts by index so that a failure can name its row; the type "t" is a filler that no row
  // varies.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TriggerConfig config{.type = "t", .params = cases[i].settings};
    EXPECT_EQ(Builtins::eventMatches(config, cases[i].payload, cases[i].any), cases[i].fires) << "case " << i;
  }
}

// The wanted text may sit anywhere in the device name, whatever its case. Spaces and tabs around
// it are dropped but a newline is not, so "\tpods " fits "AirPods Pro" while "pods\n" does not.
// Blank text fits every device here, even one with an empty name; spaces inside the text still
// count, as in "Pods P".
TEST(TriggerMatching, DeviceMatches) {
  struct Case {
    std::string device;
    std::string wanted;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"AirPods Pro", "airpods", true},    {"AirPods Pro", "Pods P", true},
      {"Desk Speakers", "   ", true},      {"", "", true},
      {"Desk Speakers", "AirPods", false}, {"AirPods Pro", "\tpods ", true},
      {"AirPods Pro", "pods\n", false},    {"", "pods", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Builtins::deviceMatches(c.device, c.wanted), c.fits) << c.device << " / " << c.wanted;
}

// The pattern is a comma-separated list of wildcards, and one fitting item is enough. An item must
// cover the whole name, ignoring case: "*.pkg" fits "Setup.PKG" but not "Setup.pkg.zip", and
// "report" does not fit "report.pdf".
TEST(TriggerMatching, NameFits) {
  struct Case {
    std::string name;
    std::string pattern;
    bool fits;
  };
  // Blank items are skipped, so " , ," leaves no pattern and fits any name. A "?" stands for
  // exactly one character, which is why "ac" fails "a?c". Brackets are literal and "*" runs across
  // a line break, so a pattern must not be passed on unescaped as a regular expression.
  const std::vector<Case> cases = {
      {"Setup.PKG", "*.dmg, *.pkg", true},
      {"Setup.pkg.zip", "*.dmg, *.pkg", false},
      {"installer.dmg", "*.dmg, *.pkg", true},
      {"anything", "", true},
      {"anything", " , ,", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"file(1).txt", "file(1).txt", true},
      {"file1.txt", "file(1).txt", false},
      {"line\nbreak", "line*break", true},
      {"report.pdf", "report", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Builtins::nameFits(c.name, c.pattern), c.fits) << c.name << " / " << c.pattern;
}

// The payload's triggerID has to equal the ID the shared cases give the trigger under test. A
// freshly drawn UUID stands for some other trigger, since a clash is practically impossible.
TEST(TriggerMatching, Hotkey) {
  expectRule("hotkey",
             {
                 {{}, {{"triggerID", triggerID.string()}, {"key", "⌘⇧K"}}, true},
                 {{}, {{"triggerID", Uuid::random().string()}}, false, "another trigger's shortcut"},
                 {{}, {}, false},
                 {{{"hotkey", "⌘⇧K"}}, {{"key", "⌘⇧K"}}, false, "the shortcut alone does not decide"},
             });
}

// Needs an equal time and a readable weekday, and then a weekday in the list if the list has
// entries. An empty list and a missing one both mean no restriction, yet the payload must still
// name a weekday.
TEST(TriggerMatching, TimeOfDay) {
  // Covers 2 to 6, so the rows probe both ends of the list and the days just outside it, 1 and 7.
  const Value weekdays = list({2, 3, 4, 5, 6});
  // Both times become minutes of the day, so "9:0" and "09:00" are both 540. "24:00" is refused
  // instead of wrapping round to "00:00", and the bare number 9 is not a time. Weekdays are read
  // leniently: " 2 " is 2 and 2.9 is cut to 2. Values such as 1e300 or "nan" must be rejected
  // before any conversion to an integer, because converting an out-of-range double is undefined in
  // C++.
  expectRule("time",
             {
                 {{{"time", "09:00"}, {"weekdays", list({})}}, {{"time", "09:00"}, {"weekday", 1}}, true},
                 {{{"time", "09:00"}, {"weekdays", list({})}}, {{"time", "09:01"}, {"weekday", 1}}, false},
                 {{{"time", "09:00"}, {"weekdays", weekdays}}, {{"time", "09:00"}, {"weekday", 2}}, true},
                 {{{"time", "09:00"}, {"weekdays", weekdays}}, {{"time", "09:00"}, {"weekday", 6}}, true},
                 {{{"time", "09:00"}, {"weekdays", weekdays}}, {{"time", "09:00"}, {"weekday", 1}}, false},
                 {{{"time", "09:00"}, {"weekdays", weekdays}}, {{"time", "09:00"}, {"weekday", 7}}, false},
                 {{{"time", "09:00"}}, {{"time", "09:00"}, {"weekday", 7}}, true, "no weekdays: every day"},
                 {{}, {{"time", "09:00"}, {"weekday", 2}}, false, "no time: never"},
                 {{{"time", "9:0"}}, {{"time", "09:00"}, {"weekday", 2}}, true, "compared as minutes"},
                 {{{"time", "24:00"}}, {{"time", "00:00"}, {"weekday", 2}}, false},
                 {{{"time", 9}}, {{"time", "09:00"}, {"weekday", 2}}, false},
                 {{{"time", "09:00"}}, {{"weekday", 2}}, false},
                 {{{"time", "09:00"}}, {{"time", "09:00"}}, false, "no weekday"},
                 {{{"time", "09:00"}}, {{"time", "09:00"}, {"weekday", "Monday"}}, false},
                 {{{"time", "09:00"}, {"weekdays", weekdays}}, {{"time", "09:00"}, {"weekday", " 2 "}}, true},
                 {{{"time", "09:00"}, {"weekdays", weekdays}}, {{"time", "09:00"}, {"weekday", 2.9}}, true},
                 {{{"time", "09:00"}}, {{"time", "09:00"}, {"weekday", 1e300}}, false},
                 {{{"time", "09:00"}}, {{"time", "09:00"}, {"weekday", "nan"}}, false},
             });
}

// Fires when the minutes since midnight divide evenly by the step, so the count restarts each day.
// 13:30 is minute 810, which is 27 times 30; 13:15 is 795 and leaves 15. With a step of 45, 01:30
// is minute 90 and fires, while 01:00 is 60 and does not.
TEST(TriggerMatching, Interval) {
  // Keeps the weekday fixed so that the time of day is what varies between rows.
  const auto at = [](const char* time) { return Value::Dict{{"time", time}, {"weekday", 3}}; };
  // The step is cut to a whole number before use: 1.9 becomes 1 and fires at 13:17, while 0.5
  // becomes 0 and never fires, which also keeps a zero out of the remainder. Steps longer than a
  // day, infinity included, still divide minute 0, so they fire at midnight; 23:20 is minute 1400
  // and leaves a remainder against 2000. Negative steps, text that is no number and "nan" never
  // fire.
  expectRule("interval", {
                             {{{"minutes", 30}}, at("00:00"), true},
                             {{{"minutes", 30}}, at("00:30"), true},
                             {{{"minutes", 30}}, at("13:30"), true},
                             {{{"minutes", 30}}, at("13:15"), false},
                             {{{"minutes", 45}}, at("01:30"), true},
                             {{{"minutes", 45}}, at("01:00"), false},
                             {{{"minutes", 1.9}}, at("13:17"), true, "cut to 1"},
                             {{{"minutes", "30"}}, at("00:30"), true},
                             {{{"minutes", 0}}, at("00:00"), false},
                             {{{"minutes", 0.5}}, at("00:00"), false},
                             {{{"minutes", -30}}, at("00:00"), false},
                             {{{"minutes", "often"}}, at("00:00"), false},
                             {{}, at("00:00"), false, "no minutes: never"},
                             {{{"minutes", 30}}, {}, false},
                             {{{"minutes", 2000}}, at("00:00"), true, "more than a day: midnight only"},
                             {{{"minutes", 2000}}, at("23:20"), false},
                             {{{"minutes", 1e30}}, at("00:00"), true, "beyond any whole number"},
                             {{{"minutes", 1e30}}, at("00:01"), false},
                             {{{"minutes", "inf"}}, at("00:00"), true},
                             {{{"minutes", "nan"}}, at("00:00"), false},
                         });
}

// The event word and the app must both fit, and the app setting is held against bundleID. Once an
// app is set, a payload without bundleID cannot fire; with an empty or missing setting the app is
// not checked.
TEST(TriggerMatching, App) {
  const Value::Dict launched{{"event", "launched"}, {"appName", "Files"}, {"bundleID", "org.gnome.Nautilus"}};
  expectRule("app",
             {
                 {{{"event", "launched"}, {"app", "org.gnome.Nautilus"}}, launched, true},
                 {{{"event", "quit"}, {"app", "org.gnome.Nautilus"}}, launched, false},
                 {{{"event", "launched"}, {"app", "org.gnome.Terminal"}}, launched, false},
                 {{{"event", "launched"}, {"app", "org.gnome.Nautilus"}}, {{"event", "launched"}}, false},
                 {{{"event", "launched"}, {"app", ""}}, launched, true},
                 {{}, {{"event", "deactivated"}}, true, "no settings: any event, any app"},
             });
}

// The network name may equal either ssid or previousSSID, with case respected, and the event word
// must fit as well. Looking at the earlier name is what lets a disconnect match, since its ssid is
// empty by then.
TEST(TriggerMatching, WiFi) {
  // A direct switch from Home to Office reported as one "connected" event, so a trigger set to
  // either name fires on it.
  const Value::Dict joinedOther{{"event", "connected"}, {"ssid", "Office"}, {"previousSSID", "Home"}};
  expectRule("wifi",
             {
                 {{{"event", "connected"}, {"ssid", "Home"}}, joinedOther, true, "the network before fits"},
                 {{{"event", "connected"}, {"ssid", "Office"}}, joinedOther, true},
                 {{{"event", "connected"}, {"ssid", "Cafe"}}, joinedOther, false},
                 {{{"event", "connected"}, {"ssid", "home"}}, joinedOther, false},
                 {{{"event", "disconnected"}, {"ssid", "Home"}}, joinedOther, false},
                 {{{"event", "any"}, {"ssid", "Home"}},
                  {{"event", "disconnected"}, {"ssid", ""}, {"previousSSID", "Home"}},
                  true},
                 {{{"event", "connected"}, {"ssid", "Home"}}, {{"event", "connected"}}, false},
                 {{{"event", "connected"}}, joinedOther, true, "no network: any"},
             });
}

// These types have no setting beyond the event word, so the same rows serve them all.
TEST(TriggerMatching, TheEventWordAloneDecides) {
  // Each entry holds the type, the word set in the trigger, and a different word of the same type
  // that must not fire it.
  const std::vector<std::tuple<std::string, std::string, std::string>> types = {
      {"power", "pluggedIn", "unplugged"},      {"system", "wake", "sleep"},
      {"display", "connected", "disconnected"}, {"network", "offline", "changed"},
      {"appearance", "dark", "light"},
  };
  for (const auto& [type, word, other] : types) {
    expectRule(type, {
                         {{{"event", word}}, {{"event", word}}, true},
                         {{{"event", word}}, {{"event", other}}, false},
                         {{{"event", word}}, {}, false},
                         {{{"event", "any"}}, {{"event", other}}, true},
                         {{}, {{"event", other}}, true, "no event setting: any"},
                     });
  }
}

// Folder, event, name pattern and depth must all fit. Most rows change one of them from a payload
// that would fire, so a failure points at one condition.
TEST(TriggerMatching, File) {
  // Depth is a Value so that a row can also pass text that is no number.
  const auto item = [](const char* name, Value depth) {
    return Value::Dict{{"event", "added"}, {"watched", "/data/in"}, {"name", name}, {"depth", depth}};
  };
  const Value::Dict noDepth{{"event", "added"}, {"watched", "/data/in"}, {"name", "a.txt"}};
  // The expected folder is built from HOME, because "~" in the path setting has to expand to the
  // same directory.
  const std::string home = std::getenv("HOME");
  // The path setting is trimmed and normalised before it is compared, so " /data/./in " and
  // "/data/in/" both equal "/data/in". Depth 0 means directly in the watched folder, and a missing
  // or unreadable depth counts as 0. Anything deeper needs subfolders switched on: true and "yes"
  // do so, while "sometimes" or a list leaves it off.
  expectRule(
      "file",
      {
          {{{"path", "/data/in"}}, item("a.txt", 0), true, "no event setting: any"},
          {{{"path", "/data/in/"}, {"event", "added"}}, item("a.txt", 0), true},
          {{{"path", " /data/./in "}}, item("a.txt", 0), true, "the path is normalised"},
          {{{"path", "/data/in"}, {"event", "removed"}}, item("a.txt", 0), false},
          {{{"path", "/data/other"}}, item("a.txt", 0), false},
          {{{"path", "/data/in"}}, {{"name", "a.txt"}}, false, "no watched folder"},
          {{}, item("a.txt", 0), false, "no path: the empty folder"},
          {{}, {{"watched", ""}, {"name", "a.txt"}}, true},
          {{{"path", "~/Downloads"}},
           {{"event", "added"}, {"watched", home + "/Downloads"}, {"name", "a.txt"}},
           true},
          {{{"path", "/data/in"}, {"matching", "*.dmg, *.pkg"}}, item("Setup.PKG", 0), true},
          {{{"path", "/data/in"}, {"matching", "*.dmg, *.pkg"}}, item("Setup.pkg.zip", 0), false},
          {{{"path", "/data/in"}, {"matching", ""}}, item("Setup.pkg.zip", 0), true},
          {{{"path", "/data/in"}}, item("a.txt", 1), false, "subfolders off"},
          {{{"path", "/data/in"}, {"subfolders", false}}, item("a.txt", 1), false},
          {{{"path", "/data/in"}}, noDepth, true, "no depth: directly in the folder"},
          {{{"path", "/data/in"}}, item("a.txt", "deep"), true},
          {{{"path", "/data/in"}, {"subfolders", true}}, item("a.txt", 3), true},
          {{{"path", "/data/in"}, {"subfolders", "yes"}}, item("a.txt", 3), true},
          {{{"path", "/data/in"}, {"subfolders", "sometimes"}}, item("a.txt", 3), false},
          {{{"path", "/data/in"}, {"subfolders", list({true})}}, item("a.txt", 1), false, "unreadable: off"},
      });
}

// Unlike the device test, which accepts a part of the name, this compares the whole name, so "USB"
// does not fit "USB Stick". Case and surrounding spaces are ignored, and a blank name accepts any
// drive.
TEST(TriggerMatching, Volume) {
  const Value::Dict stick{{"event", "connected"}, {"name", "USB Stick"}, {"path", "/media/USB Stick"}};
  expectRule("volume", {
                           {{{"event", "connected"}, {"name", " usb stick "}}, stick, true},
                           {{{"event", "connected"}, {"name", "USB"}}, stick, false, "the whole name"},
                           {{{"event", "ejected"}, {"name", "USB Stick"}}, stick, false},
                           {{{"event", "connected"}, {"name", "  "}}, stick, true},
                           {{}, stick, true, "no settings: any drive"},
                           {{{"name", "USB Stick"}}, {{"event", "connected"}}, false},
                       });
}

// Fires on the change that crosses the level, not on each report beyond it, so both the level
// before and the level now must be readable.
TEST(TriggerMatching, Battery) {
  const auto change = [](Value before, Value now) {
    return Value::Dict{{"previousLevel", before}, {"level", now}};
  };
  // Below 20 needs a previous level of 20 or more and a new one under 20: 21 to 19 and 20 to 19
  // fire, 21 to 20 has not crossed yet, and 19 to 18 was already under.
  const Value::Dict below{{"comparison", "below"}, {"level", 20}};
  // The mirror image: 80 or less before and over 80 now, so 80 to 81 fires while 79 to 80 and 81
  // to 82 do not.
  const Value::Dict above{{"comparison", "above"}, {"level", 80}};
  // A missing or unknown comparison falls back to below, and numbers given as text are accepted. A
  // level that is missing or unreadable on either side stops the trigger from firing.
  expectRule("battery", {
                            {below, change(21, 19), true},
                            {below, change(20, 19), true},
                            {below, change(19, 18), false},
                            {below, change(21, 20), false},
                            {above, change(80, 81), true},
                            {above, change(79, 81), true},
                            {above, change(81, 82), false},
                            {above, change(79, 80), false},
                            {{{"level", 20}}, change(21, 19), true, "no comparison: below"},
                            {{{"comparison", "sideways"}, {"level", 20}}, change(21, 19), true},
                            {{{"level", "20"}}, change("21", "19"), true},
                            {{{"comparison", "below"}}, change(21, 19), false, "no level: never"},
                            {below, {{"level", 19}}, false},
                            {below, change(21, "low"), false},
                        });
}

// The setting is in minutes and the payload in seconds, so 5 minutes is a threshold of 300. Idle
// fires on the tick that reaches it: 290 to 300 does, 300 to 310 does not, as the previous tick
// was already there. A tick without previousIdleSeconds cannot show a crossing and does not fire.
TEST(TriggerMatching, Idle) {
  const auto tick = [](Value previous, Value now) {
    return Value::Dict{{"event", "tick"}, {"previousIdleSeconds", previous}, {"idleSeconds", now}};
  };
  // Returning is judged on the whole time away: 300 seconds is enough for 5 minutes and 299 is
  // not.
  const auto returned = [](Value away) { return Value::Dict{{"event", "returned"}, {"awaySeconds", away}}; };
  const Value::Dict idle{{"event", "idle"}, {"minutes", 5}};
  const Value::Dict back{{"event", "returned"}, {"minutes", 5}};
  // Minutes are not cut to whole numbers as in the interval rule: 0.5 gives 30 seconds, so 29 to
  // 30 fires. Zero and negative settings are refused outright; for -1 the tick from -100 to 1
  // would otherwise cross -60. A missing event means idle, but the word "any" is no wildcard here
  // and does not fire on a tick.
  expectRule("idle", {
                         {idle, tick(290, 300), true},
                         {idle, tick(300, 310), false, "fires once"},
                         {idle, tick(200, 290), false},
                         {idle, {{"event", "tick"}, {"idleSeconds", 300}}, false},
                         {idle, returned(600), false},
                         {back, returned(299), false},
                         {back, returned(300), true},
                         {back, {{"event", "returned"}}, false, "no time away counts as 0"},
                         {back, tick(290, 300), false},
                         {{{"minutes", 5}}, tick(290, 300), true, "no event setting: idle"},
                         {{{"minutes", 0.5}}, tick(29, 30), true},
                         {{{"event", "idle"}}, tick(0, 100000), false, "no minutes: never"},
                         {{{"event", "idle"}, {"minutes", 0}}, tick(0, 1), false},
                         {{{"event", "idle"}, {"minutes", -1}}, tick(-100, 1), false},
                         {{{"event", "any"}, {"minutes", 5}}, tick(290, 300), false},
                     });
}

// The abbreviation must equal the text exactly, case and spaces included. Empty text never fires,
// even against an empty abbreviation, so a trigger not yet filled in stays quiet.
TEST(TriggerMatching, TypedText) {
  expectRule("typedText", {
                              {{{"text", ";addr"}}, {{"abbreviation", ";addr"}}, true},
                              {{{"text", ";addr"}}, {{"abbreviation", ";ADDR"}}, false},
                              {{{"text", " ;addr"}}, {{"abbreviation", ";addr"}}, false, "not trimmed"},
                              {{{"text", ";addr"}}, {}, false},
                              {{{"text", ""}}, {{"abbreviation", ""}}, false},
                              {{}, {{"abbreviation", ";addr"}}, false, "no text: never"},
                          });
}

// The app must equal bundleID, while the title may be any part of the window title once trimmed,
// with case ignored. A blank title asks nothing of the payload, so it fires even when the payload
// is empty.
TEST(TriggerMatching, Window) {
  const Value::Dict front{
      {"title", "Quarterly Report.pdf"}, {"appName", "Viewer"}, {"bundleID", "org.viewer"}};
  expectRule("window", {
                           {{{"app", "org.viewer"}, {"title", "  report "}}, front, true},
                           {{{"app", "org.viewer"}, {"title", "invoice"}}, front, false},
                           {{{"app", "org.other"}, {"title", "report"}}, front, false},
                           {{{"app", "org.viewer"}}, {{"title", "Quarterly Report.pdf"}}, false},
                           {{{"title", "REPORT"}}, front, true},
                           {{}, front, true, "no settings: any window"},
                           {{{"title", " "}}, {}, true},
                       });
}

// Device and event are two separate words that must both fit, and "any" or a missing setting lifts
// the check for its own word. A device that is set fails when the payload names none.
TEST(TriggerMatching, Media) {
  const Value::Dict cameraOn{{"device", "camera"}, {"event", "started"}};
  const Value::Dict microphoneOn{{"device", "microphone"}, {"event", "started"}};
  const Value::Dict cameraOff{{"device", "camera"}, {"event", "stopped"}};
  expectRule("media", {
                          {{{"device", "camera"}, {"event", "started"}}, cameraOn, true},
                          {{{"device", "camera"}, {"event", "started"}}, microphoneOn, false},
                          {{{"device", "camera"}, {"event", "started"}}, cameraOff, false},
                          {{{"event", "started"}}, microphoneOn, true, "no device: any"},
                          {{{"device", "camera"}}, cameraOff, true, "no event: any"},
                          {{{"device", "any"}, {"event", "any"}}, cameraOff, true},
                          {{{"device", "camera"}}, {{"event", "started"}}, false},
                      });
}

// Uses the shared device test on the payload's device. The previous output is ignored, in contrast
// to the Wi-Fi rule, which accepts the earlier network too.
TEST(TriggerMatching, AudioOutput) {
  const Value::Dict airpods{{"device", "AirPods Pro"}, {"previous", "Speakers"}};
  expectRule("audioOutput",
             {
                 {{{"name", "airpods"}}, airpods, true},
                 {{{"name", "Speakers"}}, airpods, false, "the device now, not the one before"},
                 {{{"name", "   "}}, airpods, true},
                 {{}, airpods, true, "no name: any device"},
                 {{{"name", "AirPods"}}, {}, false},
             });
}

// Kind follows the same pattern as the event word elsewhere: "any" fires even without a kind in
// the payload, while a named kind needs an equal one.
TEST(TriggerMatching, Screenshot) {
  expectRule("screenshot", {
                               {{}, {{"kind", "screen"}}, true, "no kind: any"},
                               {{{"kind", "any"}}, {}, true},
                               {{{"kind", "window"}}, {{"kind", "window"}}, true},
                               {{{"kind", "window"}}, {{"kind", "screen"}}, false},
                               {{{"kind", "window"}}, {}, false},
                           });
}

// The rule turns its own place and radius into a key and compares that with the key in the
// payload. The payload's distance stays at 12 throughout, so it is the key and the event word that
// separate the rows.
TEST(TriggerMatching, Location) {
  const std::string place = "51.5074, -0.1278";
  const auto at = [](const char* event, std::string key) {
    return Value::Dict{{"event", event}, {"place", std::move(key)}, {"distance", 12}};
  };
  // The same place with two radii must give two different keys, or a trigger set to 500 would fire
  // for an event of the 200 region. The result is dereferenced, so the place has to be one that
  // yields a key.
  const std::string key200 = *Geo::placeKey(place, 200);
  const std::string key500 = *Geo::placeKey(place, 500);
  // A radius that is missing or not a number becomes 200. Spacing inside the coordinates does not
  // change the key, and a place that is not a pair of coordinates, such as "home", never fires.
  expectRule("location",
             {
                 {{{"event", "arrived"}, {"place", place}, {"radius", 200}}, at("arrived", key200), true},
                 {{{"event", "arrived"}, {"place", place}, {"radius", 200}}, at("left", key200), false},
                 {{{"event", "any"}, {"place", place}, {"radius", 500}}, at("left", key500), true},
                 {{{"place", place}, {"radius", 500}}, at("arrived", key200), false, "another radius"},
                 {{{"place", place}}, at("arrived", key200), true, "no radius: 200"},
                 {{{"place", place}, {"radius", "wide"}}, at("arrived", key200), true},
                 {{{"place", "51.5074,-0.1278"}, {"radius", "200"}}, at("arrived", key200), true},
                 {{{"radius", 200}}, at("arrived", key200), false, "no place: never"},
                 {{{"place", "home"}}, at("arrived", key200), false},
                 {{{"place", place}}, {{"event", "arrived"}}, false},
             });
}

// From, subject and body are each looked for as a part of their field, ignoring case, and each one
// that is filled in must be found: "invoice" fits the subject here, but "overdue" in the body
// still blocks the trigger. The from setting is held against the payload's sender.
TEST(TriggerMatching, Mail) {
  const Value::Dict message{{"sender", "Alice Example <alice@example.com>"},
                            {"subject", "Your Invoice"},
                            {"body", "It was PAID, thanks"},
                            {"attachments", 1}};
  expectRule("mail", {
                         {{{"from", "ALICE"}}, message, true, "only the sender set"},
                         {{{"from", "bob"}}, message, false},
                         {{{"from", "  alice  "}, {"subject", ""}, {"body", ""}}, message, true},
                         {{{"subject", "invoice"}, {"body", "paid"}}, message, true},
                         {{{"subject", "invoice"}, {"body", "overdue"}}, message, false},
                         {{{"from", ""}, {"subject", ""}, {"body", ""}}, message, true},
                         {{}, {}, true, "no settings: every message"},
                         {{{"subject", "invoice"}}, {}, false},
                     });
}

// The title may be any part of the invite's title, ignoring case. A blank one is not checked, so
// even an empty payload fires.
TEST(TriggerMatching, CalendarInvite) {
  expectRule("calendarInvite", {
                                   {{{"title", "standup"}}, {{"title", "Daily Standup"}}, true},
                                   {{{"title", "retro"}}, {{"title", "Daily Standup"}}, false},
                                   {{{"title", "  "}}, {{"title", "Daily Standup"}}, true},
                                   {{}, {}, true, "no title: any"},
                               });
}

// Fires when the minutes left equal the setting, not when they drop under it: with 5 set, an event
// 4 minutes away does not fire. Title and calendar narrow the match further, the title as a part
// and the calendar as a whole name.
TEST(TriggerMatching, CalendarEvent) {
  const auto starting = [](Value minutes) {
    return Value::Dict{{"minutesUntil", minutes}, {"title", "Daily Standup"}, {"calendar", "Work"}};
  };
  // The setting is rounded first, so 4.5 becomes 5 and 2.4 becomes 2. The event's own minutes are
  // compared as they are, and 5.5 does not equal 5.
  expectRule("calendarEvent",
             {
                 {{{"minutes", 5}}, starting(5), true},
                 {{{"minutes", 5}}, starting(4), false},
                 {{{"minutes", 4.5}}, starting(5), true, "rounded, halves away from zero"},
                 {{{"minutes", 2.4}}, starting(2), true},
                 {{{"minutes", "5"}}, starting("5"), true},
                 {{{"minutes", 5}}, starting(5.5), false, "the event's minutes are not rounded"},
                 {{}, starting(5), false, "no minutes: never"},
                 {{{"minutes", 5}}, {{"title", "Daily Standup"}}, false},
                 {{{"minutes", 5}, {"title", "standup"}}, starting(5), true},
                 {{{"minutes", 5}, {"title", "retro"}}, starting(5), false},
                 {{{"minutes", 5}, {"calendar", " work "}}, starting(5), true},
                 {{{"minutes", 5}, {"calendar", "Wor"}}, starting(5), false, "the whole name"},
             });
}

// Both names are trimmed and compared whole without regard to case, so "teapot" does not fit
// "tea". The trimming here takes newlines too, which the device test keeps.
TEST(TriggerMatching, Timer) {
  expectRule("timer", {
                          {{{"name", "  TEA \n"}}, {{"timer", "tea"}}, true},
                          {{{"name", "tea"}}, {{"timer", " Tea "}}, true},
                          {{{"name", "tea"}}, {{"timer", "teapot"}}, false},
                          {{{"name", "tea"}}, {}, false},
                          {{{"name", " "}}, {{"timer", "eggs"}}, true},
                          {{}, {{"timer", "eggs"}}, true, "no name: any timer"},
                      });
}

// The other macro is recognised by macroID, not by its name, and the event word must fit too. An
// empty macro setting lifts the ID check, but a set one fails when the payload has no ID.
TEST(TriggerMatching, AnotherMacro) {
  const std::string id = "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9";
  const Value::Dict failed{{"event", "failed"}, {"macro", "Backup"}, {"macroID", id}, {"error", "Disk full"}};
  expectRule("macro", {
                          {{{"event", "failed"}, {"macro", id}}, failed, true},
                          {{{"event", "succeeded"}, {"macro", id}}, failed, false},
                          {{{"event", "failed"}, {"macro", Uuid::random().string()}}, failed, false},
                          {{{"event", "failed"}, {"macro", id}}, {{"event", "failed"}}, false},
                          {{{"event", "any"}, {"macro", ""}}, failed, true},
                          {{}, failed, true, "no settings: any macro, either way"},
                      });
}

// The setting is trimmed, but case has to agree. Blank is no wildcard here, unlike in the timer
// and volume rules: an empty name does not fire even on an empty notification name.
TEST(TriggerMatching, Notification) {
  expectRule("notification",
             {
                 {{{"name", "org.example.done"}}, {{"notification", "org.example.done"}}, true},
                 {{{"name", " org.example.done "}}, {{"notification", "org.example.done"}}, true},
                 {{{"name", "org.example.done"}}, {{"notification", "org.example.Done"}}, false},
                 {{{"name", "org.example.done"}}, {}, false},
                 {{{"name", ""}}, {{"notification", ""}}, false, "an empty name never"},
                 {{}, {{"notification", "org.example.done"}}, false, "no name: never"},
             });
}

// Neither settings nor payload are consulted: even two event words that differ still fire.
TEST(TriggerMatching, Startup) {
  expectRule("startup", {
                            {{}, {}, true},
                            {{{"event", "nothing"}}, {{"event", "else"}}, true},
                        });
}

}  // namespace
}  // namespace brindlet
