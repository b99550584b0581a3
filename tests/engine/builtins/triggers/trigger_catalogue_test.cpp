// The built-in trigger list, checked entry by entry against its tables.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "builtins/triggers/triggers.h"
#include "catalogue/registry.h"

namespace brindlet {
namespace {

// One setting as the tables write it; the kind reads "choice: value (Label), …",
// "device (wifiNetwork)" or the kind's name.
struct Setting {
  // Entries fill these fields by position, so a new field in the middle would shift every row of
  // the table. The first four are written in each row; the rest may be left off the end, but to
  // reach a later one those before it have to be spelled out.
  std::string key;
  std::string label;
  // Held as text and compared with what described() makes of the real ParamKind, so the wording
  // and the order of choices must agree to the character.
  std::string kind;
  // Keeps its type, since the test compares kinds too: 30 is a number, false a boolean, "" a text,
  // and the hotkey setting has a bare Value().
  Value defaultValue;
  std::string placeholder{};
  std::string help{};
  // True for five settings only: the hotkey, the watched path, the typed text, the place and the
  // notification name.
  bool required = false;
  // Only the number settings have one, and each holds a {}, as in "every {} min". Being last, it
  // makes a row write required as false first.
  std::string phrase{};
};

// One output; values read "fixed: value (Label), …" or are empty.
struct Output {
  std::string key;
  std::string label;
  // No sample is not the same as an empty sample. Rows that give values but no sample write
  // std::nullopt here to get past this field, as "connection" does.
  std::optional<std::string> sample{};
  std::string values{};
};

struct Trigger {
  // Also serves as the entry's name in failure messages, next to its index.
  std::string type;
  std::string name;
  std::string summary;
  std::string icon;
  // May be left out, as "startup" does along with its outputs; the test then expects the real
  // lists to be empty.
  std::vector<Setting> settings{};
  std::vector<Output> outputs{};
  // Filled for the mail trigger and the two calendar triggers. For the others it stays empty, and
  // the comparison then demands that the real entry names no app either.
  std::vector<std::string> apps{};
};

// Joins choices in their given order, so a reordered list counts as a difference. Dark, light and
// any come out as "dark (Dark), light (Light), any (Either)", and no choices give an empty text.
std::string described(const std::vector<Choice>& choices) {
  std::string out;
  for (const Choice& choice : choices) {
    // Each choice adds at least " ()", so the text is empty only before the first one and the
    // comma never leads.
    if (!out.empty()) out += ", ";
    out += choice.value + " (" + choice.label + ")";
  }
  return out;
}

// Turns a kind into the table's notation. Choices and devices come first because they carry more
// than their case; the remaining kinds are named by the map.
std::string described(const ParamKind& kind) {
  using Case = ParamKind::Case;
  // Static, so the map is built on the first call and shared by later ones. Choice is missing on
  // purpose, as it returns before the lookup.
  static const std::map<Case, std::string> names = {
      {Case::text, "text"},
      {Case::number, "number"},
      {Case::boolean, "bool"},
      {Case::app, "app"},
      {Case::file, "file"},
      {Case::time, "time"},
      {Case::weekdays, "weekdays"},
      {Case::hotkey, "hotkey"},
      {Case::macro, "macro"},
      {Case::coordinates, "coordinates"},
      {Case::paymentAccount, "paymentAccount"},
  };
  if (kind.kindCase() == Case::choice) return "choice: " + described(kind.choices());
  // The device kind is optional and is read only once it is known to be there. A Wi-Fi setting
  // gives "device (wifiNetwork)".
  if (kind.deviceKind()) return "device (" + std::string(rawValue(*kind.deviceKind())) + ")";
  const auto name = names.find(kind.kindCase());
  // A case missing from the map gets a text that no row uses, so a new kind shows up as a failed
  // comparison instead of reading past the map's end.
  return name == names.end() ? "another kind" : name->second;
}

// An output without a value list gives the same empty text that Output::values has by default, so
// rows without values need not mention them.
std::string described(const std::optional<OutputValues>& values) {
  if (!values) return "";
  if (values->isFixed()) return "fixed: " + described(*values->choices());
  // No row expects this form, so an output that draws its values from a list would fail the
  // comparison and show the list's key in the message.
  return "listIn: " + *values->listKey();
}

// Shared by the "time" and "interval" rows. It is written out here rather than taken from
// Builtins::timeOutputs(), since a comparison with the built-in list itself would prove nothing
// about its content.
const std::vector<Output> timeOutputs = {
    {"time", "Time (HH:mm)"}, {"date", "Date (yyyy-MM-dd)"}, {"weekday", "Weekday (1 = Sunday)"}};

// Both calendar triggers give the same seven outputs and then one of their own: "organizer" for an
// invitation, "minutesUntil" for a starting event. The list is built afresh on each call, so one
// trigger's extra output can't turn up in the other's.
std::vector<Output> calendarOutputsAnd(Output last) {
  std::vector<Output> outputs = {
      {"title", "Event title", "Team meeting"},
      {"start", "Start (2026-03-14 09:30)"},
      {"date", "Date (2026-03-14)"},
      {"time", "Time (09:30)"},
      {"location", "Location"},
      {"calendar", "Calendar name"},
      {"link", "Link to join", "https://meet.example.com/join"},
  };
  outputs.push_back(std::move(last));
  return outputs;
}

// The expected list in full, in the order the built-in triggers must have. It is made on first use
// and returned by reference, so repeated calls in a loop don't build it again.
const std::vector<Trigger>& expectedTriggers() {
  // Each entry reads type, name, summary, icon, then settings, outputs and apps. In the battery
  // trigger's "level" setting, 20 is the default, the two empty texts are placeholder and help,
  // false means not required and "{}%" is the phrase. A trigger added to the built-in list needs
  // an entry at the same position here, and the counts of 28 in the tests below have to rise with
  // it.
  static const std::vector<Trigger> list = {
      {"payment",
       "Payment Activity",
       "A sale, refund, subscription or payout on Stripe, Paddle, Polar, Creem or Dodo",
       "creditcard",
       {{"event", "When there's",
         "choice: any (Anything), payment (Payment received), paymentFailed (Payment failed), refund "
         "(Refund), "
         "dispute (Dispute opened), subscriptionStarted (Subscription started), subscriptionRenewed "
         "(Subscription renewed), subscriptionCanceled (Subscription cancelled), payout (Payout)",
         "payment"},
        {"account", "From", "paymentAccount", "", "Any account",
         "Each key you connect in Settings › Accounts is one account. Choose one, every account with one "
         "provider, or all of them."},
        {"minimum", "Only if at least", "number", "", "Any amount",
         "In the payment's own currency: 50 means 50 pounds, dollars or euros.", false, "at least {}"}},
       {{"what", "What happened (Payment received)"},
        {"amountText", "Amount, as money (£29.00)"},
        {"amount", "Amount, as a number (29)"},
        {"currency", "Currency (GBP)"},
        {"customer", "Customer's name, or their email"},
        {"email", "Customer's email"},
        {"product", "What it was for"},
        {"note", "The reason, for a failure, refund or dispute"},
        {"provider", "Provider (Stripe)"},
        {"account", "Account name"},
        {"link", "Link to it on the provider's site"},
        {"event", "What happened, as a code (payment)"},
        {"testMode", "Whether it's a test payment"}}},
      {"hotkey",
       "Keyboard Shortcut",
       "A global key combination",
       "keyboard",
       {{"hotkey", "Shortcut", "hotkey", Value(), "", "", true}},
       {{"key", "Shortcut"}}},
      {"time",
       "Time of Day",
       "At a set time, on chosen days",
       "clock",
       {{"time", "At", "time", "09:00"},
        {"weekdays", "On", "weekdays", Value::List{}, "", "None selected = every day"}},
       timeOutputs},
      {"interval",
       "Every…",
       "Repeatedly, every so many minutes",
       "timer",
       {{"minutes", "Minutes", "number", 30, "", "Counted from midnight, so 30 fires at :00 and :30", false,
         "every {} min"}},
       timeOutputs},
      {"app",
       "Application",
       "An app launches, quits, or comes to the front",
       "app.dashed",
       {{"event", "When",
         "choice: launched (Launches), quit (Quits), activated (Comes to the front), deactivated (Leaves the "
         "front)",
         "launched"},
        {"app", "App", "app", "", "Any app"}},
       {{"event", "What happened"}, {"appName", "App name"}, {"bundleID", "App ID"}}},
      {"wifi",
       "Wi-Fi",
       "Joining or leaving a Wi-Fi network",
       "wifi",
       {{"event", "When", "choice: connected (Connects to), disconnected (Disconnects from), any (Changes)",
         "connected"},
        {"ssid", "Network", "device (wifiNetwork)", "", "Any network",
         "Needs Location permission so the desktop reveals network names"}},
       {{"event", "What happened"}, {"ssid", "Network name"}, {"previousSSID", "Previous network"}}},
      {"power",
       "Power",
       "Plugging in or unplugging the charger",
       "powerplug",
       {{"event", "When", "choice: pluggedIn (Plugged in), unplugged (Unplugged), any (Either)",
         "pluggedIn"}},
       {{"event", "What happened"}, {"batteryLevel", "Battery %"}}},
      {"system",
       "Sleep & Lock",
       "The computer sleeps, wakes, locks or unlocks",
       "moon.zzz",
       {{"event", "When",
         "choice: wake (Wakes up), sleep (Goes to sleep), screenLocked (Screen locks), screenUnlocked "
         "(Screen "
         "unlocks)",
         "wake"}},
       {{"event", "What happened"}}},
      {"file",
       "File or Folder Changes",
       "Something is added, changed or removed",
       "folder.badge.gearshape",
       {{"path", "Watch", "file", "", "~/Downloads", "", true},
        {"event", "When something is",
         "choice: added (Added), changed (Changed), removed (Removed), any (Added, changed or removed)",
         "added"},
        {"matching", "Only if named", "text", "", "*.deb, *.rpm",
         "Only items whose name fits one of these, separated by commas. * stands for any text, ? for any one "
         "character; capitals don't matter. Leave empty for any name."},
        {"subfolders", "Include subfolders", "bool", false}},
       {{"event", "What happened (added, changed, removed)"},
        {"path", "Full path of the item"},
        {"name", "Its name"},
        {"folder", "The folder it's in"}}},
      {"volume",
       "Drive Connected",
       "A disk or memory card is plugged in or ejected",
       "externaldrive",
       {{"event", "When a drive is", "choice: connected (Connected), ejected (Ejected), any (Either)",
         "connected"},
        {"name", "Drive", "device (drive)", "", "Any drive"}},
       {{"event", "What happened"}, {"name", "Drive name"}, {"path", "Where it's mounted"}}},
      {"display",
       "Display Connected",
       "A monitor is plugged in or unplugged",
       "display.2",
       {{"event", "When a display is",
         "choice: connected (Connected), disconnected (Disconnected), any (Either)", "connected"}},
       {{"event", "What happened"}, {"count", "Displays now connected"}}},
      {"battery",
       "Battery Level",
       "The battery drops below, or climbs above, a level",
       "battery.25",
       {{"comparison", "When it goes", "choice: below (Below), above (Above)", "below"},
        {"level", "Percent", "number", 20, "", "", false, "{}%"}},
       {{"level", "Battery %"}, {"previousLevel", "Battery % before"}}},
      {"idle",
       "Idle",
       "You stop using the computer for a while, or come back",
       "figure.walk",
       {{"event", "When", "choice: idle (The computer has been unused for), returned (I come back after at least)",
         "idle"},
        {"minutes", "Minutes", "number", 5, "", "", false, "{} min"}},
       {{"event", "What happened (idle, returned)"}, {"awayMinutes", "Minutes away"}}},
      {"network",
       "Network",
       "The internet connection comes, goes or switches",
       "network",
       {{"event", "When the computer",
         "choice: online (Gets a connection), offline (Loses its connection), changed (Switches connection "
         "(e.g. "
         "Wi-Fi to cable)), any (Any of these)",
         "offline"}},
       {{"event", "What happened"},
        {"connection", "wifi, ethernet, cellular, other or none", std::nullopt,
         "fixed: wifi (Wi-Fi), ethernet (Ethernet), cellular (Cellular), other (Other), none (None)"}}},
      {"appearance",
       "Appearance",
       "The desktop switches between Light and Dark",
       "circle.lefthalf.filled",
       {{"event", "When it turns", "choice: dark (Dark), light (Light), any (Either)", "any"}},
       {{"event", "dark or light"}}},
      {"typedText",
       "Typed Text",
       "You type a short code anywhere, like ;addr",
       "character.cursor.ibeam",
       {{"text", "When I type", "text", "", ";addr",
         "Start it with a symbol so it can't appear in normal writing", true},
        {"replace", "Delete what I typed", "bool", true, "",
         "So a “Type Text” step can put something in its place"}},
       {{"abbreviation", "What was typed"}}},
      {"window",
       "Window Comes to the Front",
       "A window with a particular title becomes the active one",
       "macwindow",
       {{"title", "Title contains", "text", "", "Any window"}, {"app", "In", "app", "", "Any app"}},
       {{"title", "Window title"}, {"appName", "App name"}, {"bundleID", "App ID"}}},
      {"media",
       "Camera or Microphone",
       "Something starts or stops using them, such as a call",
       "video",
       {{"device", "When the", "choice: camera (Camera), microphone (Microphone), any (Camera or microphone)",
         "camera"},
        {"event", "Is", "choice: started (Turned on), stopped (Turned off), any (Turned on or off)",
         "started"}},
       {{"device", "camera or microphone"}, {"event", "started or stopped"}}},
      {"audioOutput",
       "Sound Output Changes",
       "Headphones or speakers are connected or switched to",
       "headphones",
       {{"name", "Switches to", "device (soundOutput)", "", "Any device",
         "Choose a device, or type part of a name to cover several, such as Headphones"}},
       {{"device", "The device now in use"}, {"previous", "The device before"}}},
      {"screenshot",
       "Screenshot Taken",
       "You take a screenshot, wherever it's saved",
       "camera.viewfinder",
       {{"kind", "Of",
         "choice: any (Anything), window (A window), selection (A part of the screen), screen (The whole "
         "screen)",
         "any"}},
       {{"path", "Full path of the screenshot"},
        {"name", "Its name"},
        {"folder", "The folder it's in"},
        {"kind", "What was taken (window, selection, screen)", std::nullopt,
         "fixed: window (A window), selection (A part of the screen), screen (The whole screen)"}}},
      {"location",
       "Arrive or Leave",
       "The computer gets to a place, or leaves it",
       "mappin.and.ellipse",
       {{"event", "When I", "choice: arrived (Arrive at), left (Leave), any (Arrive at or leave)", "arrived"},
        {"place", "Place", "coordinates", "", "51.5074, -0.1278", "", true},
        {"radius", "Within (metres)", "number", 200, "",
         "A computer finds itself from nearby Wi-Fi, so allow a generous distance", false, "within {} m"}},
       {{"event", "arrived or left"}, {"distance", "Metres from the place"}}},
      {"mail",
       "New Mail",
       "An email arrives (never here: there's no mail app to ask)",
       "envelope.badge",
       {{"from", "From", "text", "", "Anyone", "Part of a name or address"},
        {"subject", "Subject contains", "text", "", "Anything"},
        {"body", "Message contains", "text", "", "Anything",
         "Mail has to be open. New messages are noticed within about a minute."}},
       {{"sender", "Who it's from"},
        {"subject", "Subject"},
        {"body", "The start of the message"},
        {"attachments", "Number of attachments"},
        {"link", "Link that opens the message in Mail"}},
       {"com.apple.mail"}},
      {"calendarInvite",
       "Calendar Invitation",
       "A meeting invitation arrives in Calendar",
       "calendar.badge.plus",
       {{"title", "Title contains", "text", "", "Any invitation"}},
       calendarOutputsAnd({"organizer", "Who invited you"}),
       {"com.apple.iCal"}},
      {"calendarEvent",
       "Calendar Event Starting",
       "Shortly before an event in Calendar begins",
       "calendar.badge.clock",
       {{"minutes", "Minutes before", "number", 5, "", "From 0 (as it starts) to 60", false, "{} min before"},
        {"title", "Title contains", "text", "", "Any event"},
        {"calendar", "Calendar", "device (calendar)", "", "Any calendar"}},
       calendarOutputsAnd({"minutesUntil", "Minutes until it starts"}),
       {"com.apple.iCal"}},
      {"timer",
       "Timer Finishes",
       "A timer started by a “Start Timer” step runs out",
       "alarm",
       {{"name", "Timer name", "text", "", "Any timer", "Leave empty for any timer"}},
       {{"timer", "The timer's name"},
        {"duration", "How long it ran for"},
        {"seconds", "How long it ran for, in seconds"},
        {"startedBy", "The macro that started it"},
        {"lateBySeconds", "Seconds late, if Brindlet wasn't running when it ended"}}},
      {"macro",
       "Another Macro Finishes",
       "React when a macro fails or succeeds",
       "arrow.triangle.turn.up.right.circle",
       {{"event", "When it", "choice: failed (Fails), succeeded (Succeeds), any (Finishes either way)",
         "failed"},
        {"macro", "Macro", "macro", "", "", "Leave unset for any macro"}},
       {{"event", "succeeded or failed"}, {"macro", "The macro's name"}, {"error", "What went wrong"}}},
      {"notification",
       "System Notification",
       "Another app broadcasts a named notification (advanced)",
       "dot.radiowaves.left.and.right",
       {{"name", "Notification name", "text", "", "org.example.backup.finished",
         "A message name, exactly as the app posts it on the session bus", true}},
       {{"notification", "The notification's name"}, {"object", "Text sent with it, if any"}}},
      {"startup", "Brindlet Starts", "When Brindlet launches (e.g. at login)", "power"},
  };
  return list;
}

// Walks both lists side by side by index, so a trigger in the wrong place fails as well as one
// with the wrong content. Most checks are EXPECT, to report all differences of an entry in one
// run; the sizes are ASSERT because the loops index by them.
TEST(BuiltinTriggers, EveryEntryAsTheTablesGiveIt) {
  const auto& actual = Builtins::triggers();
  const auto& expected = expectedTriggers();
  // The loop runs to the expected size and indexes the real list with the same number, so unequal
  // lengths would read past the end.
  ASSERT_EQ(actual.size(), 28u);
  ASSERT_EQ(expected.size(), 28u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TriggerDescriptor& d = actual[i].descriptor;
    const Trigger& e = expected[i];
    // Adds the index and type to each failure in this round; without it a message would show two
    // differing texts but not which trigger they belong to.
    SCOPED_TRACE("trigger " + std::to_string(i) + " \"" + e.type + "\"");
    EXPECT_EQ(d.type, e.type);
    EXPECT_EQ(d.name, e.name);
    EXPECT_EQ(d.summary, e.summary);
    EXPECT_EQ(d.icon, e.icon);
    // The table has no column for the category, as none of the built-in triggers sets one.
    EXPECT_EQ(d.category, "");
    EXPECT_EQ(d.apps, e.apps);
    // Asks only whether a rule is there and doesn't call it.
    EXPECT_TRUE(actual[i].matches) << "every trigger has a match rule";

    // A failed ASSERT leaves the whole test, not just this round, so triggers after a wrong count
    // go unchecked until it is put right.
    ASSERT_EQ(d.params.size(), e.settings.size());
    for (std::size_t s = 0; s < e.settings.size(); ++s) {
      const ParamSpec& param = d.params[s];
      const Setting& want = e.settings[s];
      // Nests inside the trigger's trace, so a message names both the trigger and the setting.
      SCOPED_TRACE("setting " + want.key);
      EXPECT_EQ(param.key, want.key);
      EXPECT_EQ(param.label, want.label);
      // Compared as text, which makes a failure readable: it shows the two lists of choices rather
      // than two opaque objects.
      EXPECT_EQ(described(param.kind), want.kind);
      EXPECT_EQ(param.defaultValue, want.defaultValue);
      // The kind is compared separately, so a default of 30 held as the text "30" would be caught
      // here even if the values were to compare equal.
      EXPECT_EQ(param.defaultValue.kind(), want.defaultValue.kind());
      EXPECT_EQ(param.placeholder, want.placeholder);
      EXPECT_EQ(param.help, want.help);
      EXPECT_EQ(param.required, want.required);
      EXPECT_EQ(param.phrase, want.phrase);
      // No built-in trigger setting depends on another one; a first such setting would need a
      // column in Setting.
      EXPECT_FALSE(param.onlyWhen);
      // The choices of a setting are also expected to carry no section, which the text form of
      // described() would not reveal.
      for (const Choice& choice : param.kind.choices()) EXPECT_FALSE(choice.section) << choice.value;
    }

    // Guards the indexing of d.outputs below, as the size check does for the settings.
    ASSERT_EQ(d.outputs.size(), e.outputs.size());
    for (std::size_t o = 0; o < e.outputs.size(); ++o) {
      const OutputSpec& output = d.outputs[o];
      const Output& want = e.outputs[o];
      SCOPED_TRACE("output " + want.key);
      EXPECT_EQ(output.key, want.key);
      EXPECT_EQ(output.label, want.label);
      // Both sides are optional, so a sample that is present but not in the table fails too.
      EXPECT_EQ(output.sample, want.sample);
      EXPECT_EQ(described(output.values), want.values);
    }
  }
}

TEST(BuiltinTriggers, TypeIdsAreUniqueAndTheSharedListsAreReused) {
  // A set drops repeats: with 28 triggers, two sharing a type would leave 27 entries and fail the
  // count.
  std::set<std::string> types;
  for (const auto& trigger : Builtins::triggers()) types.insert(trigger.descriptor.type);
  EXPECT_EQ(types.size(), 28u);

  // Positions 2 and 3 are the "time" and "interval" triggers, so this depends on the order checked
  // above.
  EXPECT_EQ(Builtins::triggers()[2].descriptor.outputs, Builtins::timeOutputs());
  EXPECT_EQ(Builtins::triggers()[3].descriptor.outputs, Builtins::timeOutputs());
  // The triggers have been built by the loop above at this point. Had a calendar trigger appended
  // its own output to the shared list, it would hold more than seven.
  EXPECT_EQ(Builtins::calendarOutputs().size(), 7u) << "the calendar triggers append to copies";
  // Compares addresses rather than content: two calls must return the very same list, so
  // references into it taken by one caller match those of another.
  EXPECT_EQ(&Builtins::triggers(), &Builtins::triggers()) << "built once and shared";
  EXPECT_EQ(Builtins::triggers()[0].descriptor.type, Builtins::paymentTriggerType);
  // The payment trigger can be had on its own or as the first of the list, and both ways must
  // offer the same settings.
  EXPECT_EQ(Builtins::triggers()[0].descriptor.params, Builtins::paymentTrigger().descriptor.params);
}

// Starts from an empty registry and adds the triggers itself, so it tests the order that add keeps
// without relying on standardRegistry().
TEST(BuiltinTriggers, RegisteredInOrder) {
  Registry registry;
  for (const auto& trigger : Builtins::triggers()) registry.add(trigger);
  // Has to stop the test on a wrong count, because the loop below indexes up to 27 without looking
  // at the size.
  ASSERT_EQ(registry.triggers().size(), 28u);
  for (std::size_t i = 0; i < 28; ++i) {
    EXPECT_EQ(registry.triggers()[i].descriptor.type, expectedTriggers()[i].type);
  }
  // Checked with ASSERT because the next line goes through the result.
  ASSERT_TRUE(registry.trigger("startup"));
  // "startup" has no settings, so a config with only the type and an empty second argument must be
  // enough for its rule to match.
  EXPECT_TRUE(registry.trigger("startup")->matches(TriggerConfig{.type = "startup"}, {}));
}

}  // namespace
}  // namespace brindlet
