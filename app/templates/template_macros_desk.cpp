/*
 * Builds the example macros for files, hardware, and time and attention. Small local helpers make
 * the triggers and steps that several macros share, and each public function assembles them into a
 * new Macro. Placeholders connect the parts: {{trigger.…}} reads what started the run, and
 * {{check1.size}} reads the result of the step with that name, so renaming a step means changing
 * its readers too. The macros that start enabled here are also shown in the menu bar.
 */
#include <string>
#include <utility>

#include "templates/macro_building.h"
#include "templates/template_macros.h"

namespace brindlet::TemplateMacros {

using namespace MacroBuilding;

namespace {

// Leaves subfolders out of the watch, which matters to sortDownloads(): two of its destinations
// lie inside the watched folder.
TriggerConfig fileAdded(std::string folder) {
  return trigger("file", {{"path", Value(std::move(folder))}, {"event", Value("added")}, {"subfolders", Value(false)}});
}

// The step name is fixed, so this suits macros with a single such step; quitApp() takes a name
// because distractionFree() needs two.
Step openApp(bool activate) { return step("openApp", "open1", {{"app", Value("")}, {"activate", Value(activate)}}); }

Step quitApp(std::string name) {
  return step("quitApp", std::move(name), {{"app", Value("")}, {"force", Value(false)}});
}

Step music(std::string command) { return step("music", "music1", {{"command", Value(std::move(command))}}); }

// Moves the file that started the run, so it only works in a macro whose trigger supplies a path,
// such as fileAdded(). The label is set afterwards because step() doesn't take one.
Step moveTo(std::string name, std::string label, std::string folder) {
  Step made = step("moveFile", std::move(name),
                   {{"operation", Value("move")}, {"from", Value("{{trigger.path}}")}, {"to", Value(std::move(folder))}});
  made.label = std::move(label);
  return made;
}

// "Is it a picture?" and its move, for one kind of download.
Step sortKind(std::string name, std::string kind, std::string question, Step move) {
  // The kind is judged from the file's name, and isKind takes its operand as "kind" rather than
  // "right". There are no Otherwise steps, so a file of another kind is left alone.
  return branch(std::move(name), std::move(question),
                {{"left", Value("{{trigger.name}}")}, {"operator", Value("isKind")}, {"kind", Value(std::move(kind))}},
                {std::move(move)});
}

}  // namespace

// Looks up the file's size first, then asks the four kinds in turn. They are siblings, not nested,
// so a file that isn't a picture still reaches the question about documents, and one of no listed
// kind stays where it is.
Macro sortDownloads() {
  Macro made = macro("Sort Downloads", "tray.and.arrow.down.fill", false, false);
  made.triggers = {fileAdded("~/Downloads")};
  // Must come before the branch, which reads {{check1.size}}. A file of size 0 fails the
  // greaterThan 0 test and isn't moved.
  Step check = step("fileInfo", "check1", {{"path", Value("{{trigger.path}}")}});
  check.label = "Check the download";
  made.actions = {
      std::move(check),
      branch("if1", "Only once it has something in it",
             {{"left", Value("{{check1.size}}")}, {"operator", Value("greaterThan")}, {"right", Value(0)}},
             {sortKind("pictures", "picture", "Is it a picture?", moveTo("move1", "Move it to Pictures", "~/Pictures/")),
              sortKind("documents", "document", "Is it a document?",
                       moveTo("move2", "Move it to Documents", "~/Documents/")),
              sortKind("installers", "installer", "Is it an installer?",
                       moveTo("move3", "Move it to Installers", "~/Downloads/Installers/")),
              sortKind("archives", "archive", "Is it an archive?",
                       moveTo("move4", "Move it to Archives", "~/Downloads/Archives/"))})};
  return made;
}

// "Screenshot 1.png" fits the pattern and is moved; "photo.png" isn't. The destination lies
// outside the watched Desktop, so the move doesn't count as a new file there.
Macro fileScreenshots() {
  Macro made = macro("File Screenshots", "camera.viewfinder", false, false);
  made.triggers = {fileAdded("~/Desktop")};
  made.actions = {branch("if1", "Only if it's a screenshot",
                         {{"left", Value("{{trigger.name}}")},
                          {"operator", Value("matchesPattern")},
                          {"right", Value("Screenshot *.png")}},
                         {moveTo("move1", "", "~/Pictures/Screenshots/")})};
  return made;
}

// One trigger listens for any display event and the branch tells them apart: "connected" opens the
// app without activating it, and any other event takes the Otherwise path and quits an app.
Macro docked() {
  Macro made = macro("Docked and Undocked", "display.2", false, false);
  made.triggers = {trigger("display", {{"event", Value("any")}})};
  made.actions = {branch("if1", "Was a display connected?",
                         {{"left", Value("{{trigger.event}}")}, {"operator", Value("equals")}, {"right", Value("connected")}},
                         {openApp(false)}, {quitApp("quit1")})};
  return made;
}

Macro unplugged() {
  Macro made = macro("Save Power on Battery", "bolt.slash.fill", false, false);
  made.triggers = {trigger("power", {{"event", Value("unplugged")}})};
  made.actions = {quitApp("quit1")};
  return made;
}

// Reacts only to the camera starting; no step here resumes the music afterwards.
Macro onACall() {
  Macro made = macro("Quiet on Calls", "video.fill", false, false);
  made.triggers = {trigger("media", {{"device", Value("camera")}, {"event", Value("started")}})};
  made.actions = {music("pause")};
  return made;
}

Macro headphones() {
  Macro made = macro("Headphones On", "headphones", false, false);
  made.triggers = {trigger("audioOutput", {{"name", Value("AirPods")}})};
  made.actions = {music("play")};
  return made;
}

// The 60 minutes are repeated in words in the macro's name and in the notification, so change all
// three together.
Macro keepAwake() {
  Macro made = macro("Keep Awake for an Hour", "cup.and.saucer.fill", true, true);
  made.actions = {step("keepAwake", "awake1", {{"mode", Value("start")}, {"minutes", Value(60)}}),
                  notification("notify1", "Staying awake", "For the next hour.", false)};
  return made;
}

Macro morning() {
  Macro made = macro("Morning Setup", "sunrise.fill", false, true);
  made.triggers = {trigger("time", {{"time", Value("08:30")}, {"weekdays", weekdays()}})};
  made.actions = {openApp(false), step("openURL", "url1", {{"url", Value("")}})};
  return made;
}

// The trigger comes every 60 minutes at any time of day; the conditions confine the reminder to
// the working hours and to someone active at the computer.
Macro stretch() {
  Macro made = macro("Stretch Reminder", "figure.cooldown", false, false);
  made.triggers = {trigger("interval", {{"minutes", Value(60)}})};
  made.conditions = {
      condition("timeRange", {{"start", Value("09:00")}, {"end", Value("17:30")}, {"weekdays", weekdays()}}),
      condition("idle", {{"comparison", Value("active")}, {"minutes", Value(5)}})};
  made.actions = {notification("notify1", "Time to stretch", "You've been at it for a while.", true)};
  return made;
}

// One macro plays both parts. Started by hand, its trigger type isn't "timer", so the Otherwise
// steps start a 25-minute timer. When that timer ends, the trigger runs the macro again and the
// Then steps announce the break. "Focus" must be the same in the trigger and in startTimer, or the
// end goes unnoticed.
Macro focusTimer() {
  Macro made = macro("Focus Timer", "timer", true, true);
  made.triggers = {trigger("timer", {{"name", Value("Focus")}})};
  made.actions = {branch(
      "if1", "Did the timer just finish?",
      {{"left", Value("{{trigger.type}}")}, {"operator", Value("equals")}, {"right", Value("timer")}},
      {step("playSound", "sound1", {{"sound", Value("Glass")}}),
       notification("notify1", "Focus time is over", "That was {{trigger.duration}}. Time for a break.", false)},
      {step("startTimer", "timer1", {{"name", Value("Focus")}, {"amount", Value(25)}, {"unit", Value("minutes")}}),
       notification("notify2", "Focus time", "Until {{timer1.endsAt}}. The time left is in the tray.", false)})};
  return made;
}

// The two quit steps need different names. The global "mode" is set to "focus" and isn't set back
// by this macro.
Macro distractionFree() {
  Macro made = macro("Distraction-Free", "eye.slash.fill", true, true);
  made.actions = {quitApp("quit1"), quitApp("quit2"),
                  step("setGlobal", "global1", {{"name", Value("mode")}, {"value", Value("focus")}}),
                  notification("notify1", "Distractions closed", "", false)};
  return made;
}

}  // namespace brindlet::TemplateMacros
