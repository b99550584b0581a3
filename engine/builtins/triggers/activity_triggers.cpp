// The triggers that the person's activity, the calendar, mail and Brindlet itself start: typed
// short codes, the front window, camera and microphone, sound output, screenshots, places,
// mail, calendar invitations and events, named timers, other macros, distributed notifications
// and start-up.
#include <cmath>

#include "builtins/helpers/places.h"
#include "builtins/triggers/trigger_groups.h"
#include "builtins/triggers/trigger_matching.h"
#include "builtins/triggers/triggers.h"
#include "text/folded_search.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

// In metres, and used twice: as the preset of the radius setting in the location entry, and in
// locationMatches when the setting holds no number. The radius goes into the place key, so with
// two different values a trigger left at its preset and one without a radius would ask for
// different keys.
constexpr double defaultRadius = 200;

// The setting's text with spaces and tabs trimmed from both ends (line breaks stay).
std::string trimmedTextOf(const Value::Dict& values, std::string_view key) {
  // Copied into a string of its own within this one expression: the trimmed text may be only a
  // view into what textOf returned, which need not outlive the statement.
  return std::string(text::trimmedSpacesAndTabs(textOf(values, key)));
}

// An empty wanted text lets everything through; else the payload's text must contain it,
// ignoring case.
bool containsOrUnset(const Value::Dict& payload, std::string_view key, std::string_view wanted) {
  // The test for an empty wanted text comes first, so an unset filter passes even when the event
  // has no such field. With "invoice" wanted, the subject "Your INVOICE for May" passes and "Your
  // receipt" doesn't.
  return wanted.empty() || text::localizedCaseInsensitiveContains(textOf(payload, key), wanted);
}

// The short code exactly as set, capitals and spaces included.
bool typedTextMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // Read with textOf and not trimmedTextOf, since a space at either end is part of the code the
  // person has to type.
  const std::string wanted = textOf(trigger.params, "text");
  // An empty code matches nothing, the opposite of the optional filters below, where empty means
  // anything. A trigger whose code hasn't been filled in therefore stays quiet.
  return !wanted.empty() && holdsText(payload, "abbreviation", wanted);
}

// The window event as its prepared triggers read it: the title folded for searching, once for
// every trigger.
struct WindowView final : TriggerEventView {
  // Filled by windowView and read by the matcher that prepareWindow makes. Both sides have to go
  // through text::foldedForSearch, because text::foldedContains is handed texts that are already
  // folded.
  std::string foldedTitle;
};

// Makes the view for one window event and hands its ownership to the caller. The view holds its
// own folded copy of the title, so it doesn't point into the payload.
std::unique_ptr<const TriggerEventView> windowView(const Value::Dict& payload) {
  auto view = std::make_unique<WindowView>();
  view->foldedTitle = text::foldedForSearch(textOf(payload, "title"));
  return view;
}

// Keyed by the app, when one is set; the wanted title is folded once.
PreparedTrigger prepareWindow(const TriggerConfig& trigger) {
  // The settings are read here once and end up inside the matcher by value. The matcher never
  // looks at the trigger again, so a changed setting counts only after the trigger has been
  // prepared anew.
  std::string app = textOf(trigger.params, "app");
  // Trimmed before the test for emptiness below, so a title of nothing but spaces and tabs counts
  // as unset and lets each window title through.
  const std::string title = trimmedTextOf(trigger.params, "title");
  // Stays without a value when no app is set: such a trigger is meant for windows of any app, so
  // there is no single app to file it under.
  std::optional<std::string> key;
  // Normalised so that two spellings of the same text, such as é as one character or as e with a
  // combining accent, give one key. It is worked out while app still holds its text, which the
  // return below moves away.
  if (!app.empty()) key = text::nfc(app);
  // The members are initialised in the order written, so the key is finished before app moves into
  // the matcher. An unset title is kept as no value instead of an empty folded text, which lets
  // the matcher skip the search altogether.
  return {.key = std::move(key),
          .matches = [app = std::move(app), title = title.empty() ? std::optional<std::string>()
                                                                   : text::foldedForSearch(title)](
                         const Value::Dict& payload, const TriggerEventView* view) {
            // Asked again although the key comes from the same app, so that the matcher's answer
            // is right by itself, however the trigger was looked up. It also spares the title
            // search for windows of other apps.
            if (!app.empty() && !holdsText(payload, "bundleID", app)) return false;
            // The window type's view is always a WindowView.
            return !title || text::foldedContains(static_cast<const WindowView*>(view)->foldedTitle, *title);
          }};
}

// The event's side of the key that prepareWindow derives from the app setting. It reads the same
// field, bundleID, that the matcher checks; if the two read different fields, a trigger could be
// filed under one app and looked up under another.
std::optional<std::string> appOfWindow(const Value::Dict& payload) { return keyTextOf(payload, "bundleID"); }

// Both the direction and the device have to fit. With the device "camera" and the event "any", the
// camera turning on or off matches and the microphone doesn't.
bool mediaMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // The "any" handed over here is the value that both choice settings offer in the descriptor for
  // taking either case, so the two spellings must stay the same.
  return eventMatches(trigger, payload, "any") && choiceMatches(trigger, payload, "device", "any");
}

// Only the device now in use is compared, not the one before it: a trigger for Headphones matches
// the switch to them and not the switch away to a speaker. An empty or partial name is left to
// deviceMatches.
bool audioOutputMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  return deviceMatches(textOf(payload, "device"), textOf(trigger.params, "name"));
}

// "any" exists only as a setting. The kinds an event is declared to carry are window, selection
// and screen, so a new kind needs a choice in the params as well as a fixed value in the outputs.
bool screenshotMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  return choiceMatches(trigger, payload, "kind", "any");
}

// The place watcher names the place it watches by the same key.
bool locationMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // The direction is settled first, so no place key is built for an arrival when the trigger waits
  // for leaving.
  if (!eventMatches(trigger, payload, "any")) return false;
  // A missing or unreadable radius falls back to the preset and doesn't stop the trigger from
  // matching, unlike the minutes of a calendar event.
  const double radius = numberOf(trigger.params, "radius").value_or(defaultRadius);
  // The key is made from the place and the radius together, so the watcher has to use the same
  // pair, with the same fallback radius, for its events to be recognised here.
  const auto place = Geo::placeKey(textOf(trigger.params, "place"), radius);
  // A setting that yields no key matches nothing. The test of place has to stand before the
  // comparison, which reads the key out of it.
  return place && holdsText(payload, "place", *place);
}

// Each part that is set must be found in the message, ignoring case.
bool mailMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // The "from" setting is held against the event's "sender"; the other two share their names with
  // the event. With from "billing", subject "invoice" and no body, a mail from Billing Team titled
  // "Your invoice" matches, and one titled "Your receipt" doesn't. With all three empty, each
  // message matches.
  return containsOrUnset(payload, "sender", trimmedTextOf(trigger.params, "from")) &&
         containsOrUnset(payload, "subject", trimmedTextOf(trigger.params, "subject")) &&
         containsOrUnset(payload, "body", trimmedTextOf(trigger.params, "body"));
}

// The title is the only filter, so an empty one takes each invitation, whoever sent it.
bool calendarInviteMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  return containsOrUnset(payload, "title", trimmedTextOf(trigger.params, "title"));
}

// The whole number of minutes before the start, then the title and the calendar.
bool calendarEventMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // There is no fallback to the preset of 5 here: without a number in the setting the trigger
  // matches nothing.
  const auto minutes = numberOf(trigger.params, "minutes");
  // Taken as the event gives it, without rounding. An event that carried 4.5 could equal no
  // setting, so the sender has to report whole minutes.
  const auto until = numberOf(payload, "minutesUntil");
  // The minutes must be equal, not merely at most the setting: with 5 set, an event reported at 4
  // minutes doesn't match. Only the setting is rounded, halves away from zero, so 4.4 waits for 4
  // and 4.5 for 5. Whole numbers of this size compare exactly as doubles.
  if (!minutes || !until || *until != std::round(*minutes)) return false;
  if (!containsOrUnset(payload, "title", trimmedTextOf(trigger.params, "title"))) return false;
  // Trimmed first, so a calendar name of only spaces and tabs means any calendar.
  const std::string calendar = trimmedTextOf(trigger.params, "calendar");
  // The calendar has to match as a whole name, while the title may match in part: "work" finds the
  // calendar "Work" but not "Work trips".
  return calendar.empty() || text::caseInsensitiveEqual(calendar, textOf(payload, "calendar"));
}

// Timer names are compared without surrounding spaces and capitals.
bool timerMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  // One function for both names, so that the setting and the event can't come to be normalised
  // differently. It trims line breaks too, which trimmedTextOf would leave: " Tea " and "tea"
  // count as one timer.
  const auto normal = [](const std::string& name) {
    return text::lowercased(text::trimmedWhitespaceAndNewlines(name));
  };
  const std::string wanted = normal(textOf(trigger.params, "name"));
  // A blank name stands for any timer, so a trigger can't be limited to timers without a name. The
  // comparison is canonical, so an accented letter matches whether it is stored as one character
  // or two.
  return wanted.empty() || text::canonicallyEqual(normal(textOf(payload, "timer")), wanted);
}

// Matches on how the other macro ended, then on which macro it was. With the preset "failed" and
// no macro chosen, a failure of any macro matches and a success doesn't.
bool macroMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  if (!eventMatches(trigger, payload, "any")) return false;
  const std::string macro = textOf(trigger.params, "macro");
  // The setting is compared with the event's macroID, not with its "macro" field, which carries
  // the name shown to the person. Two macros with the same name are thus kept apart.
  return macro.empty() || holdsText(payload, "macroID", macro);
}

bool notificationMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  const std::string name = trimmedTextOf(trigger.params, "name");
  // The name is required, and without one the trigger matches nothing; otherwise an unfinished
  // trigger could answer to broadcasts it was never meant for.
  return !name.empty() && holdsText(payload, "notification", name);
}

// Start-up has no settings to compare, so the event alone is enough. The unused parameters keep
// the signature that the other plain matchers have.
bool always(const TriggerConfig&, const Value::Dict&) { return true; }

// The calendar outputs followed by one of the trigger's own.
std::vector<OutputSpec> calendarOutputsAnd(OutputSpec last) {
  // Works on a list of its own, so adding the last output leaves the shared calendar outputs
  // unchanged for the next caller.
  std::vector<OutputSpec> outputs = calendarOutputs();
  outputs.push_back(std::move(last));
  return outputs;
}

// Shared by the window, invitation and calendar event entries, which differ only in the
// placeholder. The key "title" is what prepareWindow, calendarInviteMatches and
// calendarEventMatches read, so renaming it here alone would leave their filter unset and let any
// title through.
ParamSpec titleContains(std::string placeholder) {
  return {.key = "title",
          .label = "Title contains",
          .kind = ParamKind::text(),
          .placeholder = std::move(placeholder)};
}

}  // namespace

// Builds a new list on each call, pairing what the editor shows with the function that decides a
// match. The keys and choice values in the params are the very strings the matchers above read,
// and the compiler doesn't tie them together, so a renamed key has to change in both places.
std::vector<TriggerDefinition> activityTriggers() {
  // The window entry is the only one with a prepared match, whose three functions make the
  // matcher, the event's key and the event's view; the others give a plain function of trigger and
  // payload. Outputs need not name each field a matcher reads: location also relies on "place" and
  // macro on "macroID".
  return {
      {.descriptor = {.type = "typedText",
                      .name = "Typed Text",
                      .summary = "You type a short code anywhere, like ;addr",
                      .icon = "character.cursor.ibeam",
                      .params = {{.key = "text",
                                  .label = "When I type",
                                  .kind = ParamKind::text(),
                                  .placeholder = ";addr",
                                  .help = "Start it with a symbol so it can't appear in normal writing",
                                  .required = true},
                                 {.key = "replace",
                                  .label = "Delete what I typed",
                                  .kind = ParamKind::boolean(),
                                  .defaultValue = true,
                                  .help = "So a “Type Text” step can put something in its place"}},
                      .outputs = {{.key = "abbreviation", .label = "What was typed"}}},
       .matches = typedTextMatches},
      {.descriptor =
           {.type = "window",
            .name = "Window Comes to the Front",
            .summary = "A window with a particular title becomes the active one",
            .icon = "macwindow",
            .params = {titleContains("Any window"),
                       {.key = "app", .label = "In", .kind = ParamKind::app(), .placeholder = "Any app"}},
            .outputs = {{.key = "title", .label = "Window title"},
                        {.key = "appName", .label = "App name"},
                        {.key = "bundleID", .label = "App ID"}}},
       .matches = PreparedMatch{prepareWindow, appOfWindow, windowView}},
      {.descriptor = {.type = "media",
                      .name = "Camera or Microphone",
                      .summary = "Something starts or stops using them, such as a call",
                      .icon = "video",
                      .params = {{.key = "device",
                                  .label = "When the",
                                  .kind = ParamKind::choice({{"camera", "Camera"},
                                                             {"microphone", "Microphone"},
                                                             {"any", "Camera or microphone"}}),
                                  .defaultValue = "camera"},
                                 {.key = "event",
                                  .label = "Is",
                                  .kind = ParamKind::choice({{"started", "Turned on"},
                                                             {"stopped", "Turned off"},
                                                             {"any", "Turned on or off"}}),
                                  .defaultValue = "started"}},
                      .outputs = {{.key = "device", .label = "camera or microphone"},
                                  {.key = "event", .label = "started or stopped"}}},
       .matches = mediaMatches},
      {.descriptor =
           {.type = "audioOutput",
            .name = "Sound Output Changes",
            .summary = "Headphones or speakers are connected or switched to",
            .icon = "headphones",
            .params = {{.key = "name",
                        .label = "Switches to",
                        .kind = ParamKind::device(DeviceKind::soundOutput),
                        .placeholder = "Any device",
                        .help = "Choose a device, or type part of a name to cover several, such as Headphones"}},
            .outputs = {{.key = "device", .label = "The device now in use"},
                        {.key = "previous", .label = "The device before"}}},
       .matches = audioOutputMatches},
      {.descriptor = {.type = "screenshot",
                      .name = "Screenshot Taken",
                      .summary = "You take a screenshot, wherever it's saved",
                      .icon = "camera.viewfinder",
                      .params = {{.key = "kind",
                                  .label = "Of",
                                  .kind = ParamKind::choice({{"any", "Anything"},
                                                             {"window", "A window"},
                                                             {"selection", "A part of the screen"},
                                                             {"screen", "The whole screen"}}),
                                  .defaultValue = "any"}},
                      .outputs = {{.key = "path", .label = "Full path of the screenshot"},
                                  {.key = "name", .label = "Its name"},
                                  {.key = "folder", .label = "The folder it's in"},
                                  {.key = "kind",
                                   .label = "What was taken (window, selection, screen)",
                                   .values = OutputValues::fixed({{"window", "A window"},
                                                                  {"selection", "A part of the screen"},
                                                                  {"screen", "The whole screen"}})}}},
       .matches = screenshotMatches},
      {.descriptor =
           {.type = "location",
            .name = "Arrive or Leave",
            .summary = "The computer gets to a place, or leaves it",
            .icon = "mappin.and.ellipse",
            .params = {{.key = "event",
                        .label = "When I",
                        .kind = ParamKind::choice(
                            {{"arrived", "Arrive at"}, {"left", "Leave"}, {"any", "Arrive at or leave"}}),
                        .defaultValue = "arrived"},
                       {.key = "place",
                        .label = "Place",
                        .kind = ParamKind::coordinates(),
                        .placeholder = "51.5074, -0.1278",
                        .required = true},
                       {.key = "radius",
                        .label = "Within (metres)",
                        .kind = ParamKind::number(),
                        .defaultValue = defaultRadius,
                        .help = "A computer finds itself from nearby Wi-Fi, so allow a generous distance",
                        .phrase = "within {} m"}},
            .outputs = {{.key = "event", .label = "arrived or left"},
                        {.key = "distance", .label = "Metres from the place"}}},
       .matches = locationMatches},
      {.descriptor =
           {.type = "mail",
            .name = "New Mail",
            .summary = "An email arrives (never here: there's no mail app to ask)",
            .icon = "envelope.badge",
            .params = {{.key = "from",
                        .label = "From",
                        .kind = ParamKind::text(),
                        .placeholder = "Anyone",
                        .help = "Part of a name or address"},
                       {.key = "subject",
                        .label = "Subject contains",
                        .kind = ParamKind::text(),
                        .placeholder = "Anything"},
                       {.key = "body",
                        .label = "Message contains",
                        .kind = ParamKind::text(),
                        .placeholder = "Anything",
                        .help = "Mail has to be open. New messages are noticed within about a minute."}},
            .outputs = {{.key = "sender", .label = "Who it's from"},
                        {.key = "subject", .label = "Subject"},
                        {.key = "body", .label = "The start of the message"},
                        {.key = "attachments", .label = "Number of attachments"},
                        {.key = "link", .label = "Link that opens the message in Mail"}},
            .apps = {"com.apple.mail"}},
       .matches = mailMatches},
      {.descriptor = {.type = "calendarInvite",
                      .name = "Calendar Invitation",
                      .summary = "A meeting invitation arrives in Calendar",
                      .icon = "calendar.badge.plus",
                      .params = {titleContains("Any invitation")},
                      .outputs = calendarOutputsAnd({.key = "organizer", .label = "Who invited you"}),
                      .apps = {"com.apple.iCal"}},
       .matches = calendarInviteMatches},
      {.descriptor = {.type = "calendarEvent",
                      .name = "Calendar Event Starting",
                      .summary = "Shortly before an event in Calendar begins",
                      .icon = "calendar.badge.clock",
                      .params = {{.key = "minutes",
                                  .label = "Minutes before",
                                  .kind = ParamKind::number(),
                                  .defaultValue = 5,
                                  .help = "From 0 (as it starts) to 60",
                                  .phrase = "{} min before"},
                                 titleContains("Any event"),
                                 {.key = "calendar",
                                  .label = "Calendar",
                                  .kind = ParamKind::device(DeviceKind::calendar),
                                  .placeholder = "Any calendar"}},
                      .outputs =
                          calendarOutputsAnd({.key = "minutesUntil", .label = "Minutes until it starts"}),
                      .apps = {"com.apple.iCal"}},
       .matches = calendarEventMatches},
      {.descriptor = {.type = "timer",
                      .name = "Timer Finishes",
                      .summary = "A timer started by a “Start Timer” step runs out",
                      .icon = "alarm",
                      .params = {{.key = "name",
                                  .label = "Timer name",
                                  .kind = ParamKind::text(),
                                  .placeholder = "Any timer",
                                  .help = "Leave empty for any timer"}},
                      .outputs = {{.key = "timer", .label = "The timer's name"},
                                  {.key = "duration", .label = "How long it ran for"},
                                  {.key = "seconds", .label = "How long it ran for, in seconds"},
                                  {.key = "startedBy", .label = "The macro that started it"},
                                  {.key = "lateBySeconds",
                                   .label = "Seconds late, if Brindlet wasn't running when it ended"}}},
       .matches = timerMatches},
      {.descriptor = {.type = "macro",
                      .name = "Another Macro Finishes",
                      .summary = "React when a macro fails or succeeds",
                      .icon = "arrow.triangle.turn.up.right.circle",
                      .params = {{.key = "event",
                                  .label = "When it",
                                  .kind = ParamKind::choice({{"failed", "Fails"},
                                                             {"succeeded", "Succeeds"},
                                                             {"any", "Finishes either way"}}),
                                  .defaultValue = "failed"},
                                 {.key = "macro",
                                  .label = "Macro",
                                  .kind = ParamKind::macro(),
                                  .help = "Leave unset for any macro"}},
                      .outputs = {{.key = "event", .label = "succeeded or failed"},
                                  {.key = "macro", .label = "The macro's name"},
                                  {.key = "error", .label = "What went wrong"}}},
       .matches = macroMatches},
      {.descriptor = {.type = "notification",
                      .name = "System Notification",
                      .summary = "Another app broadcasts a named notification (advanced)",
                      .icon = "dot.radiowaves.left.and.right",
                      .params = {{.key = "name",
                                  .label = "Notification name",
                                  .kind = ParamKind::text(),
                                  .placeholder = "org.example.backup.finished",
                                  .help = "A message name, exactly as the app posts it on the session bus",
                                  .required = true}},
                      .outputs = {{.key = "notification", .label = "The notification's name"},
                                  {.key = "object", .label = "Text sent with it, if any"}}},
       .matches = notificationMatches},
      {.descriptor = {.type = "startup",
                      .name = "Brindlet Starts",
                      .summary = "When Brindlet launches (e.g. at login)",
                      .icon = "power"},
       .matches = always},
  };
}

}  // namespace brindlet::Builtins
