/*
 * Holds the fixed catalogue of ready-made macros and answers the gallery's questions about it.
 * all() builds the entries once, and the groups, the offered list and the lookups by id are
 * derived from it, so the order in catalogue() is the order seen everywhere else. An entry carries
 * only a function; its macro is made when build is called. available() narrows the catalogue to
 * what the registry supports, and suiting() narrows such a list to one audience. Ids tie the parts
 * together: the audience table and the named lookups refer to entries by id.
 */
#include "templates/macro_template.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/enum_table.h"
#include "templates/template_macros.h"

namespace brindlet {

namespace {

using Audience = MacroTemplate::Audience;

// Since the chosen audience is stored as one of these texts, changing a text orphans choices
// already stored: audienceFromRaw() no longer finds them and suiting() falls back to showing
// everything offered. A new audience needs a row here and a place in allAudiences().
constexpr EnumTable audienceTexts{std::to_array<RawText<Audience>>({{Audience::everyone, "everyone"},
                                                                   {Audience::developers, "developers"},
                                                                   {Audience::sellers, "sellers"},
                                                                   {Audience::creators, "creators"}})};

// The first six parameters are all strings, told apart only by position, so a swapped pair still
// compiles. Leaving out requiredType means the example is offered whatever the registry holds.
// build is stored but not called here, so listing the gallery makes no macros.
MacroTemplate entry(std::string id, std::string group, std::string title, std::string detail, std::string icon,
                    std::string tint, Macro (*build)(), std::optional<std::string> requiredType = std::nullopt) {
  // Designated initializers have to follow the order in which the struct declares its members.
  return MacroTemplate{.id = std::move(id),
                       .group = std::move(group),
                       .title = std::move(title),
                       .detail = std::move(detail),
                       .icon = std::move(icon),
                       .tint = std::move(tint),
                       .requiredType = std::move(requiredType),
                       .build = build};
}

// Runs once, from all(). Entries of one group stand together, and the first entry of a group
// decides where its section comes in groups().
std::vector<MacroTemplate> catalogue() {
  namespace made = TemplateMacros;
  // An id must be unique and must agree with its key in audiences(): renaming one only here leaves
  // the example visible to "everyone" but hides it from each narrower audience. The ids "paid" and
  // "failureAlert" are also looked up by name further down. Where a required type is given, it is
  // the trigger type the built macro uses.
  return {
      entry("hotkey", "Start simple", "Keyboard shortcut", "Press some keys to open an app", "keyboard", "orange",
            made::hotkey),
      entry("time", "Start simple", "A reminder at a set time", "On the days you choose", "clock.fill", "orange",
            made::time),
      entry("claudeNeeds", "AI agents", "Claude needs me", "Say so, and bring its window forward", "hand.raised.fill",
            "cyan", made::claudeNeeds, "plugin:claude-code.needsYou"),
      entry("claudeDone", "AI agents", "Tell me when Claude finishes", "Spoken out loud, so you can look away",
            "checkmark.circle.fill", "cyan", made::claudeDone, "plugin:claude-code.finished"),
      entry("codexDone", "AI agents", "Tell me when Codex finishes", "Spoken out loud", "checkmark.circle.fill", "cyan",
            made::codexDone, "plugin:codex.finished"),
      entry("invitation", "Mail and calendar", "Show me new invitations",
            "When a meeting invitation arrives, open Calendar on that day", "calendar.badge.plus", "red",
            made::invitation),
      entry("joinMeeting", "Mail and calendar", "Open the meeting link",
            "A minute before an event starts, if it has a link to join", "video.fill", "red", made::joinMeeting),
      entry("importantMail", "Mail and calendar", "Mail from someone important",
            "Hear about it the moment it arrives (never here: there's no mail app to ask)", "envelope.badge.fill", "red", made::importantMail),
      entry("paid", "Money", "Tell me when I'm paid", "A sound and the amount, for Stripe, Paddle, Polar, Creem or Dodo",
            "banknote.fill", "mint", made::paid),
      entry("salesLog", "Money", "Keep a log of every sale",
            "Each payment, refund and dispute added to a spreadsheet-friendly file", "tablecells.fill", "mint",
            made::salesLog),
      entry("postEverywhere", "Posting", "Write once, post everywhere",
            "Type a line, and X, Bluesky and Threads each open with it ready", "megaphone.fill", "indigo",
            made::postEverywhere),
      entry("goingLive", "Posting", "Tell people I'm going live",
            "Five minutes before a calendar event, a post with its link", "dot.radiowaves.left.and.right", "indigo",
            made::goingLive),
      entry("announceRelease", "Posting", "Announce a release", "When a new build lands in a folder, a post naming it",
            "shippingbox.fill", "indigo", made::announceRelease),
      entry("postSale", "Posting", "Draft a post when I make a sale", "Opens X with the words ready, for you to send",
            "square.and.pencil", "indigo", made::postSale),
      entry("sortDownloads", "Files", "Sort Downloads",
            "Pictures, documents, installers and archives each into their own folder as they arrive",
            "tray.and.arrow.down.fill", "green", made::sortDownloads),
      entry("fileScreenshots", "Files", "File screenshots away", "Move new screenshots off the Desktop into Pictures",
            "camera.viewfinder", "green", made::fileScreenshots),
      entry("docked", "Desk and hardware", "Docked and undocked", "Open desk apps with a display, quit them without",
            "display.2", "teal", made::docked),
      entry("unplugged", "Desk and hardware", "Save power when unplugged", "Quit a power-hungry app on battery",
            "bolt.slash.fill", "teal", made::unplugged),
      entry("onACall", "Desk and hardware", "Quiet when I'm on a call", "Pause music when the camera turns on",
            "video.fill", "teal", made::onACall),
      entry("headphones", "Desk and hardware", "Headphones on, music on", "Start playing when your headphones connect",
            "headphones", "teal", made::headphones),
      entry("keepAwake", "Desk and hardware", "Keep awake for an hour", "From the tray's menu, for long downloads or talks",
            "cup.and.saucer.fill", "teal", made::keepAwake),
      entry("morning", "Time and attention", "Morning setup", "Open your apps and a page on weekday mornings",
            "sunrise.fill", "orange", made::morning),
      entry("stretch", "Time and attention", "Stretch reminder", "Hourly in work hours, only if you're at the computer",
            "figure.cooldown", "orange", made::stretch),
      entry("focusTimer", "Time and attention", "Focus timer",
            "25 minutes counting down in the tray, then a nudge to stop", "timer", "purple", made::focusTimer),
      entry("distractionFree", "Time and attention", "Distraction-free",
            "Quit the apps that pull you away, in one click", "eye.slash.fill", "purple", made::distractionFree),
      entry("offline", "Network", "Offline alert", "Know the moment the connection drops or returns",
            "wifi.exclamationmark", "green", made::offline),
      entry("quietAtWork", "Network", "Quiet at work", "Mute the computer when it joins a network you name",
            "speaker.slash.fill", "green", made::quietAtWork),
      entry("surfowlLog", "Network", "Log Surfowl speed tests", "Add each result to a spreadsheet-friendly file",
            "speedometer", "cyan", made::surfowlLog, "plugin:surfowl.speedTestFinished"),
      entry("quickNote", "Handy shortcuts", "Quick note", "Type a line, and it's added to a notes file with the date",
            "note.text", "pink", made::quickNote),
      entry("cleanLink", "Handy shortcuts", "Clean a copied link", "Strip the tracking junk from the link on the clipboard",
            "link.badge.plus", "pink", made::cleanLink),
      entry("textExpansion", "Handy shortcuts", "Type a short code, get the full text",
            "Type ;addr anywhere and it becomes your address", "character.cursor.ibeam", "brown", made::textExpansion),
      entry("script", "Handy shortcuts", "Run a script, show the result", "For people comfortable with Terminal",
            "terminal.fill", "indigo", made::script),
      entry("failureAlert", "Safety net", "Tell me when a macro fails", "So a broken macro never fails silently",
            "exclamationmark.bubble.fill", "red", made::failureAlert),
  };
}

// Finds an entry for the named accessors below. The id must exist in the catalogue, because the
// search result is dereferenced without a check for end(). The reference stays valid because the
// vector behind all() never changes.
const MacroTemplate& byId(std::string_view id) {
  const std::vector<MacroTemplate>& all = MacroTemplate::all();
  return *std::find_if(all.begin(), all.end(), [&](const MacroTemplate& item) { return item.id == id; });
}

}  // namespace

// The local static is initialised by the first caller while other threads wait, so later calls
// only return the reference. Callers may keep references to entries, but get copies from
// available().
const std::vector<MacroTemplate>& MacroTemplate::all() {
  static const std::vector<MacroTemplate> templates = catalogue();
  return templates;
}

// Derived from all(), so a new group needs no registration of its own: using its name in an entry
// is enough. A misspelt group name therefore becomes an extra section.
const std::vector<std::string>& MacroTemplate::groups() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> found;
    for (const MacroTemplate& item : all()) {
      // Keeps only the first occurrence, which preserves the gallery's order where a std::set
      // would sort the names. The linear search is cheap for this few groups.
      if (std::find(found.begin(), found.end(), item.group) == found.end()) found.push_back(item.group);
    }
    return found;
  }();
  return names;
}

// Consulted by suiting() only. No set here names "everyone", since that choice is handled before
// the table is read. Seven examples, such as "time" and "sortDownloads", have no entry, so they
// drop out as soon as a narrower audience is chosen.
const std::map<std::string, std::set<Audience>>& MacroTemplate::audiences() {
  using enum Audience;
  static const std::map<std::string, std::set<Audience>> table{
      {"hotkey", {developers}},
      {"claudeNeeds", {developers}},
      {"claudeDone", {developers}},
      {"codexDone", {developers}},
      {"invitation", {sellers}},
      {"joinMeeting", {sellers}},
      {"importantMail", {sellers}},
      {"paid", {sellers}},
      {"salesLog", {sellers}},
      {"postEverywhere", {creators}},
      {"goingLive", {creators}},
      {"announceRelease", {developers, creators}},
      {"postSale", {sellers, creators}},
      {"fileScreenshots", {creators}},
      {"docked", {developers}},
      {"onACall", {sellers, creators}},
      {"headphones", {creators}},
      {"keepAwake", {developers, creators}},
      {"focusTimer", {developers, sellers}},
      {"offline", {developers}},
      {"surfowlLog", {developers}},
      {"quickNote", {sellers}},
      {"cleanLink", {creators}},
      {"textExpansion", {sellers, creators}},
      {"script", {developers}},
      {"failureAlert", {developers}},
  };
  return table;
}

// Kept apart from catalogue() so that it appears neither in all() nor in available(), and its
// group adds no section to groups(). Code that lists the examples has to add this one itself if it
// wants it.
const MacroTemplate& MacroTemplate::blank() {
  static const MacroTemplate item =
      entry("blank", "", "Blank", "Start from nothing", "plus", "gray", TemplateMacros::blank);
  return item;
}

// Refers to the same entry that all() holds, not to a copy.
const MacroTemplate& MacroTemplate::paid() { return byId("paid"); }

const MacroTemplate& MacroTemplate::failureAlert() { return byId("failureAlert"); }

// Returns copies in catalogue order, so the caller can filter or keep the list without touching
// the shared one. The result depends on what the registry holds at the time of the call; nothing
// is remembered between calls.
std::vector<MacroTemplate> MacroTemplate::available(const Registry& registry) {
  std::vector<MacroTemplate> offered;
  for (const MacroTemplate& item : all()) {
    // The test for a missing required type comes first because the later tests dereference the
    // optional. One match is enough: "plugin:codex.finished" passes if the registry knows it as a
    // trigger, even if no action has that name.
    if (!item.requiredType || registry.trigger(*item.requiredType) || registry.action(*item.requiredType)) {
      offered.push_back(item);
    }
  }
  return offered;
}

// Takes the list by value and filters that copy in place, so the order is kept and a caller can
// move its list in. With "sellers", a list of paid, time and postSale becomes paid and postSale,
// because time has no entry in the table.
std::vector<MacroTemplate> MacroTemplate::suiting(std::vector<MacroTemplate> offered, std::string_view audienceText) {
  const std::optional<Audience> audience = audienceFromRaw(audienceText);
  // This early return is needed for "everyone" too: no set in the table contains it, so the filter
  // below would remove every example.
  if (!audience || *audience == Audience::everyone) return offered;
  std::erase_if(offered, [&](const MacroTemplate& item) {
    const auto found = audiences().find(item.id);
    // An id without an entry counts as not suiting; the check also has to come before found is
    // dereferenced.
    return found == audiences().end() || !found->second.contains(*audience);
  });
  return offered;
}

// Gives an empty optional for a text outside the table, which suiting() treats like "everyone".
std::optional<Audience> MacroTemplate::audienceFromRaw(std::string_view raw) { return audienceTexts.fromRaw(raw); }

std::string_view MacroTemplate::rawValue(Audience audience) { return audienceTexts.rawValue(audience); }

// Written out by hand, so the compiler won't notice an audience added to the enum but forgotten
// here.
const std::vector<Audience>& MacroTemplate::allAudiences() {
  static const std::vector<Audience> cases{Audience::everyone, Audience::developers, Audience::sellers,
                                           Audience::creators};
  return cases;
}

}  // namespace brindlet
