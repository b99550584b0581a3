/*
 * Builds ready-made macros, one per function, each returned by value as a new Macro. The functions
 * do not call one another; each starts from macro() and, except for blank, fills in actions, and
 * triggers where the macro has any. Data passes between steps by name inside placeholders:
 * {{trigger.time}} reads the event that started the run, {{ask1.text}} the output of the step
 * named ask1. Renaming a step therefore means changing every placeholder that mentions it.
 */
#include "templates/macro_building.h"
#include "templates/template_macros.h"

namespace brindlet::TemplateMacros {

using namespace MacroBuilding;

namespace {

// Drops the tracking parameters (utm_*, fbclid, gclid, mc_eid, igshid) from each line of a link
// and keeps the rest of its query and its fragment: first every one that follows "&", then one
// right after "?" together with the "&" behind it, then a "?" left with nothing behind it.
constexpr const char* cleanLinkScript =
    "sed -E '"
    "s/&(utm_[a-z_]+|fbclid|gclid|mc_eid|igshid)=[^&#]*//g; "
    "s/\\?(utm_[a-z_]+|fbclid|gclid|mc_eid|igshid)=[^&#]*&?/?/; "
    "s/\\?(#|$)/\\1/'";

}  // namespace

Macro hotkey() {
  Macro made = macro("Shortcut", "keyboard", true, false);
  made.triggers = {trigger("hotkey", {{"hotkey", Value()}})};
  made.actions = {step("openApp", "open1", {{"app", Value("")}, {"activate", Value(true)}})};
  return made;
}

// The message takes its time from the event rather than repeating 09:00, so it stays right when
// the trigger's time is changed.
Macro time() {
  Macro made = macro("Daily Reminder", "clock.fill", false, false);
  made.triggers = {trigger("time", {{"time", Value("09:00")}, {"weekdays", weekdays()}})};
  made.actions = {notification("notify1", "Reminder", "It's {{trigger.time}}.", true)};
  return made;
}

// Event "any" lets one trigger serve both directions, and the two branches tell them apart. An
// "online" event fails the test of if1, goes on to if2 and gives notify2; an "offline" one gives
// notify1 and never reaches if2.
Macro offline() {
  Macro made = macro("Offline Alert", "wifi.exclamationmark", true, false);
  made.triggers = {trigger("network", {{"event", Value("any")}})};
  // Built first because it becomes the otherwise part of if1 below, which takes it over by move;
  // it must not be used after that.
  Step cameBack = branch("if2", "Did it come back?",
                         {{"left", Value("{{trigger.event}}")}, {"operator", Value("equals")}, {"right", Value("online")}},
                         {notification("notify2", "Back online", "Connected by {{trigger.connection}}.", false)});
  made.actions = {branch("if1", "Did it go offline?",
                         {{"left", Value("{{trigger.event}}")}, {"operator", Value("equals")}, {"right", Value("offline")}},
                         {notification("notify1", "You're offline", "The connection has dropped.", true)},
                         {std::move(cameBack)})};
  return made;
}

Macro quietAtWork() {
  Macro made = macro("Quiet at Work", "speaker.slash.fill", false, false);
  made.triggers = {trigger("wifi", {{"event", Value("connected")}, {"ssid", Value("")}})};
  made.actions = {step("setVolume", "volume1", {{"mode", Value("mute")}, {"level", Value(50)}})};
  return made;
}

// Each run appends one row of five columns: time, network, download, upload and ping. The closing
// newline keeps the next row apart, and a changed column order would no longer match rows already
// in the file.
Macro surfowlLog() {
  Macro made = macro("Log Speed Tests", "speedometer", true, false);
  made.triggers = {trigger("plugin:surfowl.speedTestFinished")};
  made.actions = {step("writeFile", "write1",
                       {{"path", Value("~/Documents/Speed Tests.csv")},
                        {"contents", Value("{{trigger.firedAt}},{{trigger.network}},{{trigger.downMbps}},"
                                           "{{trigger.upMbps}},{{trigger.pingMs}}\n")},
                        {"append", Value(true)}})};
  return made;
}

// The write sits inside the branch, so an empty answer adds nothing to the file.
Macro quickNote() {
  Macro made = macro("Quick Note", "note.text", true, true);
  made.actions = {
      step("askForText", "ask1", {{"title", Value("Quick note")}, {"message", Value("")}, {"default", Value("")}}),
      branch("if1", "Only if something was typed", {{"left", Value("{{ask1.text}}")}, {"operator", Value("isNotEmpty")}},
             {step("writeFile", "write1",
                   {{"path", Value("~/Documents/Quick Notes.txt")},
                    {"contents", Value("{{trigger.firedAt}}  {{ask1.text}}\n")},
                    {"append", Value(true)}})})};
  return made;
}

// The text goes from clipboard1 through clean to copy1, in that order. For example, a query
// ?utm_source=a&id=5&gclid=b#top first loses &gclid=b, then utm_source=a&, leaving ?id=5#top;
// ?fbclid=1#top shrinks to ?#top and then to #top.
Macro cleanLink() {
  Macro made = macro("Clean Copied Link", "link.badge.plus", true, true);
  made.actions = {step("getClipboard", "clipboard1"),
                  step("shell", "clean",
                       {{"script", Value(cleanLinkScript)},
                        {"input", Value("{{clipboard1.text}}")},
                        {"timeout", Value(10)},
                        {"failOnError", Value(true)}}),
                  step("setClipboard", "copy1", {{"text", Value("{{clean.stdout}}")}}),
                  notification("notify1", "Link cleaned", "{{clean.stdout}}", false)};
  return made;
}

// The abbreviation stands both in the macro's name and in the trigger, so a change to one needs
// the same change to the other.
Macro textExpansion() {
  Macro made = macro("Expand ;addr", "character.cursor.ibeam", false, false);
  made.triggers = {trigger("typedText", {{"text", Value(";addr")}, {"replace", Value(true)}})};
  made.actions = {step("typeText", "type1", {{"text", Value("")}})};
  return made;
}

Macro script() {
  Macro made = macro("Run a Script", "terminal.fill", true, true);
  made.actions = {step("shell", "shell1", {{"script", Value("uptime")}, {"timeout", Value(60)}, {"failOnError", Value(true)}}),
                  notification("notify1", "Result", "{{shell1.stdout}}", false)};
  return made;
}

Macro failureAlert() {
  Macro made = macro("Tell Me When a Macro Fails", "exclamationmark.bubble.fill", true, false);
  made.triggers = {trigger("macro", {{"event", Value("failed")}, {"macro", Value("")}})};
  made.actions = {notification("notify1", "\u201C{{trigger.macro}}\u201D failed", "{{trigger.error}}", true)};
  return made;
}

// Has neither triggers nor actions, and passes the same two flags as the other macros here that
// have no trigger.
Macro blank() { return macro("New Macro", "", true, true); }

}  // namespace brindlet::TemplateMacros
