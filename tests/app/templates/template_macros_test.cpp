// What each template builds, written out as the gallery promises it: every trigger, condition
// and step with its settings, numbers as numbers and texts as texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "templates/macro_template.h"
#include "model/json.h"

namespace brindlet {
namespace {

// A settings dictionary as JSON with its keys in one order, so an expectation may list them in any.
std::string settings(const Value::Dict& params) { return Value(params).jsonString(); }

// Puts an expected line into the form outline() writes. All text before the first brace stays as
// it is, and the rest is parsed as JSON and written again by jsonString, the same writer
// settings() uses, so key order and spacing in the table don't matter. With `step openApp open1
// {"app": "", "activate": true}` the first 19 characters are kept and the dictionary from there on
// is rewritten. The settings must run to the end of the line, and no name or label before them may
// contain a brace.
std::string normalised(const std::string& line) {
  const auto open = line.find('{');
  // Lines without settings, such as "Daily Reminder | off | no menu bar" or a bare "New Macro | on
  // | menu bar", have nothing to parse and are compared word for word.
  if (open == std::string::npos) return line;
  return line.substr(0, open) + json::parse(line.substr(open)).jsonString();
}

// Writes one line for each step, parent first, then its children and then its else children, each
// group to its full depth. The indent is text that grows on the way down: a step two levels inside
// sortDownloads starts with "  then   then step", and one under the else of offline starts with "
// else   then step". The branch a step belongs to is therefore part of the compared text, not only
// its depth.
void outlineSteps(const std::vector<Step>& steps, const std::string& indent, std::vector<std::string>& lines) {
  for (const Step& step : steps) {
    std::string line = indent + "step " + step.type + " " + step.name + " ";
    // The label is written in quotes only when there is one, so a label that appears or disappears
    // changes the line just as a reworded one does.
    if (!step.label.empty()) line += "\"" + step.label + "\" ";
    lines.push_back(line + settings(step.params));
    // The step's own line is already in the list here, which keeps a parent above its branches.
    // Swapping this call with the next would put else steps before then steps and break the
    // expectations for docked, focusTimer and offline.
    outlineSteps(step.children, indent + "  then ", lines);
    outlineSteps(step.elseChildren, indent + "  else ", lines);
  }
}

// Turns a macro into the lines that expectedOutlines() lists: a header with its name and two
// switches, then triggers, conditions and steps in the macro's own order. The lists are compared
// as vectors, so a changed order fails as much as a changed setting. A macro with no triggers,
// conditions or steps, such as the blank one, gives the header alone.
std::vector<std::string> outline(const Macro& macro) {
  std::vector<std::string> lines{macro.name + (macro.isEnabled ? " | on" : " | off") +
                                 (macro.showInMenuBar ? " | menu bar" : " | no menu bar")};
  for (const TriggerConfig& trigger : macro.triggers) lines.push_back("trigger " + trigger.type + " " + settings(trigger.params));
  for (const ConditionConfig& condition : macro.conditions) {
    // A negated condition starts with "unless " in place of "condition ", so turning negate on in
    // a template changes its outline. The two conditions in the table, both under stretch, are
    // expected without it.
    lines.push_back(std::string(condition.negate ? "unless " : "condition ") + condition.type + " " +
                    settings(condition.params));
  }
  outlineSteps(macro.actions, "", lines);
  return lines;
}

const std::map<std::string, std::vector<std::string>>& expectedOutlines() {
  static const std::map<std::string, std::vector<std::string>> outlines{
      {"hotkey",
       {"Shortcut | on | no menu bar", R"(trigger hotkey {"hotkey": null})",
        R"(step openApp open1 {"app": "", "activate": true})"}},
      {"time",
       {"Daily Reminder | off | no menu bar", R"(trigger time {"time": "09:00", "weekdays": [2, 3, 4, 5, 6]})",
        R"(step notification notify1 {"title": "Reminder", "body": "It's {{trigger.time}}.", "sound": true})"}},
      {"claudeNeeds",
       {"Claude Needs Me | on | no menu bar", "trigger plugin:claude-code.needsYou {}",
        R"(step playSound sound1 {"sound": "Ping"})",
        R"(step notification notify1 {"title": "Claude needs you in {{trigger.project}}", "body": "{{trigger.message}}", "sound": false})",
        R"(step plugin:claude-code.focus claude_code1 {"app": "{{trigger.appBundleID}}"})"}},
      {"claudeDone",
       {"Claude Finished | on | no menu bar", "trigger plugin:claude-code.finished {}",
        R"(step speak speak1 {"text": "Claude has finished in {{trigger.project}}", "wait": false})"}},
      {"codexDone",
       {"Codex Finished | on | no menu bar", "trigger plugin:codex.finished {}",
        R"(step speak speak1 {"text": "Codex has finished in {{trigger.project}}", "wait": false})"}},
      {"invitation",
       {"Show New Invitations | off | no menu bar", R"(trigger calendarInvite {"title": ""})",
        R"(step notification notify1 {"title": "Invitation: {{trigger.title}}", "body": "{{trigger.start}} from {{trigger.organizer}}", "sound": true})",
        R"(step showCalendar calendar1 {"date": "{{trigger.date}}"})"}},
      {"joinMeeting",
       {"Open Meeting Link | off | no menu bar", R"(trigger calendarEvent {"minutes": 1, "title": "", "calendar": ""})",
        R"(step if if1 "Only if it has a link to join" {"left": "{{trigger.link}}", "operator": "isNotEmpty"})",
        R"(  then step notification notify1 {"title": "{{trigger.title}} is starting", "body": "Opening the link to join.", "sound": false})",
        R"(  then step openURL url1 {"url": "{{trigger.link}}"})"}},
      {"importantMail",
       {"Important Mail | off | no menu bar", R"(trigger mail {"from": "", "subject": "", "body": ""})",
        R"(step playSound sound1 {"sound": "Hero"})",
        R"(step notification notify1 {"title": "Mail from {{trigger.sender}}", "body": "{{trigger.subject}}", "sound": false})"}},
      {"paid",
       {"I've Been Paid | on | no menu bar", R"(trigger payment {"event": "payment", "account": "", "minimum": ""})",
        R"(step playSound sound1 {"sound": "Cha-Ching"})",
        R"j(step notification notify1 {"title": "{{trigger.amountText}} from {{trigger.customer}}", "body": "{{trigger.product}} ({{trigger.provider}})", "sound": false})j"}},
      {"salesLog",
       {"Log Sales | off | no menu bar", R"(trigger payment {"event": "any", "account": "", "minimum": ""})",
        R"(step writeFile write1 {"path": "~/Documents/Sales.csv", "contents": "{{trigger.firedAt}},{{trigger.what}},{{trigger.amount}},{{trigger.currency}},{{trigger.email}},{{trigger.product}},{{trigger.provider}}\n", "append": true})"}},
      {"postEverywhere",
       {"Post Everywhere | on | menu bar",
        R"(step askForText ask1 {"title": "What do you want to say?", "message": "", "default": ""})",
        R"(step if if1 "Only if something was typed" {"left": "{{ask1.text}}", "operator": "isNotEmpty"})",
        R"(  then step composePost post1 {"channel": "x", "text": "{{ask1.text}}", "link": "", "server": ""})",
        R"(  then step composePost post2 {"channel": "bluesky", "text": "{{ask1.text}}", "link": "", "server": ""})",
        R"(  then step composePost post3 {"channel": "threads", "text": "{{ask1.text}}", "link": "", "server": ""})"}},
      {"goingLive",
       {"Going Live | off | no menu bar", R"(trigger calendarEvent {"minutes": 5, "title": "Live", "calendar": ""})",
        R"(step composePost post1 {"channel": "x", "text": "{{trigger.title}} starts in 5 minutes.", "link": "{{trigger.link}}", "server": ""})"}},
      {"announceRelease",
       {"Announce a Release | off | no menu bar", R"(trigger file {"path": "", "event": "added", "subfolders": false})",
        R"(step if if1 "Only if it's a .deb or .zip" {"left": "{{trigger.name}}", "operator": "matchesPattern", "right": "*.deb, *.zip"})",
        R"(  then step composePost post1 {"channel": "x", "text": "New release: {{trigger.name}}", "link": "", "server": ""})"}},
      {"postSale",
       {"Post About a Sale | off | no menu bar", R"(trigger payment {"event": "payment", "account": "", "minimum": ""})",
        R"(step composePost post1 {"channel": "x", "text": "Another sale today. Thank you!", "link": "", "server": ""})"}},
      {"sortDownloads",
       {"Sort Downloads | off | no menu bar",
        R"(trigger file {"path": "~/Downloads", "event": "added", "subfolders": false})",
        R"(step fileInfo check1 "Check the download" {"path": "{{trigger.path}}"})",
        R"(step if if1 "Only once it has something in it" {"left": "{{check1.size}}", "operator": "greaterThan", "right": 0})",
        R"(  then step if pictures "Is it a picture?" {"left": "{{trigger.name}}", "operator": "isKind", "kind": "picture"})",
        R"(  then   then step moveFile move1 "Move it to Pictures" {"operation": "move", "from": "{{trigger.path}}", "to": "~/Pictures/"})",
        R"(  then step if documents "Is it a document?" {"left": "{{trigger.name}}", "operator": "isKind", "kind": "document"})",
        R"(  then   then step moveFile move2 "Move it to Documents" {"operation": "move", "from": "{{trigger.path}}", "to": "~/Documents/"})",
        R"(  then step if installers "Is it an installer?" {"left": "{{trigger.name}}", "operator": "isKind", "kind": "installer"})",
        R"(  then   then step moveFile move3 "Move it to Installers" {"operation": "move", "from": "{{trigger.path}}", "to": "~/Downloads/Installers/"})",
        R"(  then step if archives "Is it an archive?" {"left": "{{trigger.name}}", "operator": "isKind", "kind": "archive"})",
        R"(  then   then step moveFile move4 "Move it to Archives" {"operation": "move", "from": "{{trigger.path}}", "to": "~/Downloads/Archives/"})"}},
      {"fileScreenshots",
       {"File Screenshots | off | no menu bar",
        R"(trigger file {"path": "~/Desktop", "event": "added", "subfolders": false})",
        R"(step if if1 "Only if it's a screenshot" {"left": "{{trigger.name}}", "operator": "matchesPattern", "right": "Screenshot *.png"})",
        R"(  then step moveFile move1 {"operation": "move", "from": "{{trigger.path}}", "to": "~/Pictures/Screenshots/"})"}},
      {"docked",
       {"Docked and Undocked | off | no menu bar", R"(trigger display {"event": "any"})",
        R"(step if if1 "Was a display connected?" {"left": "{{trigger.event}}", "operator": "equals", "right": "connected"})",
        R"(  then step openApp open1 {"app": "", "activate": false})",
        R"(  else step quitApp quit1 {"app": "", "force": false})"}},
      {"unplugged",
       {"Save Power on Battery | off | no menu bar", R"(trigger power {"event": "unplugged"})",
        R"(step quitApp quit1 {"app": "", "force": false})"}},
      {"onACall",
       {"Quiet on Calls | off | no menu bar", R"(trigger media {"device": "camera", "event": "started"})",
        R"(step music music1 {"command": "pause"})"}},
      {"headphones",
       {"Headphones On | off | no menu bar", R"(trigger audioOutput {"name": "AirPods"})",
        R"(step music music1 {"command": "play"})"}},
      {"keepAwake",
       {"Keep Awake for an Hour | on | menu bar", R"(step keepAwake awake1 {"mode": "start", "minutes": 60})",
        R"(step notification notify1 {"title": "Staying awake", "body": "For the next hour.", "sound": false})"}},
      {"morning",
       {"Morning Setup | off | menu bar", R"(trigger time {"time": "08:30", "weekdays": [2, 3, 4, 5, 6]})",
        R"(step openApp open1 {"app": "", "activate": false})", R"(step openURL url1 {"url": ""})"}},
      {"stretch",
       {"Stretch Reminder | off | no menu bar", R"(trigger interval {"minutes": 60})",
        R"(condition timeRange {"start": "09:00", "end": "17:30", "weekdays": [2, 3, 4, 5, 6]})",
        R"(condition idle {"comparison": "active", "minutes": 5})",
        R"(step notification notify1 {"title": "Time to stretch", "body": "You've been at it for a while.", "sound": true})"}},
      {"focusTimer",
       {"Focus Timer | on | menu bar", R"(trigger timer {"name": "Focus"})",
        R"(step if if1 "Did the timer just finish?" {"left": "{{trigger.type}}", "operator": "equals", "right": "timer"})",
        R"(  then step playSound sound1 {"sound": "Glass"})",
        R"(  then step notification notify1 {"title": "Focus time is over", "body": "That was {{trigger.duration}}. Time for a break.", "sound": false})",
        R"(  else step startTimer timer1 {"name": "Focus", "amount": 25, "unit": "minutes"})",
        R"(  else step notification notify2 {"title": "Focus time", "body": "Until {{timer1.endsAt}}. The time left is in the tray.", "sound": false})"}},
      {"distractionFree",
       {"Distraction-Free | on | menu bar", R"(step quitApp quit1 {"app": "", "force": false})",
        R"(step quitApp quit2 {"app": "", "force": false})",
        R"(step setGlobal global1 {"name": "mode", "value": "focus"})",
        R"(step notification notify1 {"title": "Distractions closed", "body": "", "sound": false})"}},
      {"offline",
       {"Offline Alert | on | no menu bar", R"(trigger network {"event": "any"})",
        R"(step if if1 "Did it go offline?" {"left": "{{trigger.event}}", "operator": "equals", "right": "offline"})",
        R"(  then step notification notify1 {"title": "You're offline", "body": "The connection has dropped.", "sound": true})",
        R"(  else step if if2 "Did it come back?" {"left": "{{trigger.event}}", "operator": "equals", "right": "online"})",
        R"(  else   then step notification notify2 {"title": "Back online", "body": "Connected by {{trigger.connection}}.", "sound": false})"}},
      {"quietAtWork",
       {"Quiet at Work | off | no menu bar", R"(trigger wifi {"event": "connected", "ssid": ""})",
        R"(step setVolume volume1 {"mode": "mute", "level": 50})"}},
      {"surfowlLog",
       {"Log Speed Tests | on | no menu bar", "trigger plugin:surfowl.speedTestFinished {}",
        R"(step writeFile write1 {"path": "~/Documents/Speed Tests.csv", "contents": "{{trigger.firedAt}},{{trigger.network}},{{trigger.downMbps}},{{trigger.upMbps}},{{trigger.pingMs}}\n", "append": true})"}},
      {"quickNote",
       {"Quick Note | on | menu bar",
        R"(step askForText ask1 {"title": "Quick note", "message": "", "default": ""})",
        R"(step if if1 "Only if something was typed" {"left": "{{ask1.text}}", "operator": "isNotEmpty"})",
        R"(  then step writeFile write1 {"path": "~/Documents/Quick Notes.txt", "contents": "{{trigger.firedAt}}  {{ask1.text}}\n", "append": true})"}},
      {"cleanLink",
       {"Clean Copied Link | on | menu bar", "step getClipboard clipboard1 {}",
        R"(step shell clean {"script": "sed -E 's/&(utm_[a-z_]+|fbclid|gclid|mc_eid|igshid)=[^&#]*//g; s/\\?(utm_[a-z_]+|fbclid|gclid|mc_eid|igshid)=[^&#]*&?/?/; s/\\?(#|$)/\\1/'", "input": "{{clipboard1.text}}", "timeout": 10, "failOnError": true})",
        R"(step setClipboard copy1 {"text": "{{clean.stdout}}"})",
        R"(step notification notify1 {"title": "Link cleaned", "body": "{{clean.stdout}}", "sound": false})"}},
      {"textExpansion",
       {"Expand ;addr | off | no menu bar", R"(trigger typedText {"text": ";addr", "replace": true})",
        R"(step typeText type1 {"text": ""})"}},
      {"script",
       {"Run a Script | on | menu bar", R"(step shell shell1 {"script": "uptime", "timeout": 60, "failOnError": true})",
        R"(step notification notify1 {"title": "Result", "body": "{{shell1.stdout}}", "sound": false})"}},
      {"failureAlert",
       {"Tell Me When a Macro Fails | on | no menu bar", R"(trigger macro {"event": "failed", "macro": ""})",
        "step notification notify1 {\"title\": \"\u201C{{trigger.macro}}\u201D failed\", \"body\": \"{{trigger.error}}\", "
        "\"sound\": true}"}},
      {"blank", {"New Macro | on | menu bar"}},
  };
  return outlines;
}

// The gallery's templates followed by the blank one, which comes from a call of its own. The list
// is a local copy, so adding to it leaves what all() returns unchanged for other callers.
std::vector<MacroTemplate> everyTemplate() {
  std::vector<MacroTemplate> all = MacroTemplate::all();
  all.push_back(MacroTemplate::blank());
  return all;
}

// Compares each built macro with its entry in the table, then checks the fields the outline leaves
// out. A new template needs an entry under its id and a new count below, or this test fails. The
// outline doesn't show whether a step is enabled or continues on error; collectIds() checks those
// two in the other test.
TEST(TemplateMacros, EachBuildsExactlyItsMacro) {
  // The table has 33 gallery entries and the blank one. A map holds one entry for each key, so an
  // id written twice in the table would also show here, as a smaller size.
  ASSERT_EQ(expectedOutlines().size(), 34u);
  for (const MacroTemplate& item : everyTemplate()) {
    const auto expected = expectedOutlines().find(item.id);
    // This has to stop the test, since the lines below read through the iterator, and end() can't
    // be read.
    ASSERT_NE(expected, expectedOutlines().end()) << item.id;
    std::vector<std::string> wanted;
    // Only the expected side goes through normalised(); the built side gets the same form from
    // settings() as it is written.
    for (const std::string& line : expected->second) wanted.push_back(normalised(line));
    // Built once and used for all the checks below, so they describe a single macro.
    const Macro macro = item.build();
    EXPECT_EQ(outline(macro), wanted) << item.id;
    // A built macro carries its template's icon, except the blank one, whose macro has none
    // whatever icon the template itself shows.
    EXPECT_EQ(macro.icon, item.id == "blank" ? "" : item.icon) << item.id;
    EXPECT_EQ(macro.color, "") << item.id;
    // The concurrency policy isn't in the outline, so a template that chose another one would be
    // noticed only here.
    EXPECT_EQ(macro.concurrency, ConcurrencyPolicy::drop) << item.id;
    // These are the remaining fields a template must leave unset. They share one expectation, so a
    // failure names the template but not which of the fields was set.
    EXPECT_TRUE(macro.inputs.empty() && macro.folder.empty() && !macro.isPinned && !macro.snoozedUntil &&
                !macro.allowsLinks && !macro.allowsAgents && !macro.origin)
        << item.id;
  }
}

// Every id in the macro, the macro's own included.
void collectIds(const std::vector<Step>& steps, std::vector<Uuid>& ids) {
  // Goes through the steps in the order outlineSteps() does and adds to the caller's list, so one
  // vector gathers the ids of all depths.
  for (const Step& step : steps) {
    // The walk also checks two switches on its way, because it reaches nested steps as well: each
    // step of a template must be on and must stop the macro when it fails. The message gives the
    // step's name, such as check1, not the template's id.
    EXPECT_TRUE(step.isEnabled && !step.continueOnError) << step.name;
    ids.push_back(step.id);
    collectIds(step.children, ids);
    collectIds(step.elseChildren, ids);
  }
}

// The ids are returned in a vector, not a set, so that an id used twice within one macro is still
// there twice when the caller looks for repeats.
std::vector<Uuid> idsOf(const Macro& macro) {
  std::vector<Uuid> ids{macro.id};
  for (const TriggerConfig& trigger : macro.triggers) ids.push_back(trigger.id);
  for (const ConditionConfig& condition : macro.conditions) ids.push_back(condition.id);
  collectIds(macro.actions, ids);
  return ids;
}

// Copies a value without its ids, at any depth, so that two builds can be compared. Lists and
// dictionaries are rebuilt from their cleaned members, and other values come back as they are. For
// example {"id": "A", "actions": [{"id": "B", "type": "openApp"}]} becomes {"actions": [{"type":
// "openApp"}]}.
Value withoutIds(const Value& value) {
  if (value.isList()) {
    Value::List items;
    // The list keeps its length and order, so steps that changed places between two builds would
    // still differ.
    for (const Value& item : *value.listPayload()) items.push_back(withoutIds(item));
    return Value(std::move(items));
  }
  if (!value.isDict()) return value;
  Value::Dict entries;
  for (const auto& [key, item] : *value.dictPayload()) {
    // Only a key that is exactly "id" is dropped, together with whatever it holds. Step names
    // stay, so they must be the same in each build: texts such as {{check1.size}} refer to steps
    // by them.
    if (key != "id") entries.emplace(key, withoutIds(item));
  }
  return Value(std::move(entries));
}

// Builds each template twice. The two macros must match once ids are taken out, and no id may come
// up twice anywhere in the test.
TEST(TemplateMacros, EveryBuildGivesNewIdsAndOtherwiseTheSameMacro) {
  // Declared outside the loop so that ids are compared across templates as well as between the two
  // builds of one. The hotkey template alone adds six: a macro, a trigger and a step, twice.
  std::set<Uuid> seen;
  for (const MacroTemplate& item : everyTemplate()) {
    const Macro first = item.build();
    const Macro second = item.build();
    EXPECT_EQ(withoutIds(first.toValue()), withoutIds(second.toValue())) << item.id;
    for (const Macro* macro : {&first, &second}) {
      // The second part of what insert returns is false when the id was already in the set, which
      // is how a repeat is found, be it within one macro, between its builds or from an earlier
      // template.
      for (const Uuid& id : idsOf(*macro)) EXPECT_TRUE(seen.insert(id).second) << item.id << " repeats an id";
    }
  }
}

}  // namespace
}  // namespace brindlet
