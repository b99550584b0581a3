// The editors' conversions by kind: times, weekdays, places, chosen files, switches, the macro
// and payment-account pickers, the known-value and device menus, and recording a shortcut.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/fields/hotkey_recording.h"
#include "core/fields/kind_values.h"
#include "core/fields/known_value_menus.h"
#include "core/fields/picker_entries.h"

namespace brindlet {
namespace {

// Checks the conversions between stored parameter values and what an editor shows, then the rows
// of its pickers and menus, and last the verdict on a key pressed while recording a shortcut. The
// calls take plain values and return results to compare, so no widget is needed and no state
// passes between tests. A thread through the cases is that stored text the editor can't interpret
// is kept or shown as it is, or answered with a fallback or hint. Small helpers flatten menu rows
// into strings, so one comparison covers order, labels and dividers.
TEST(KindValues, TimesShowAsMinutesAndStoreTwoDigitsEach) {
  // Reading is looser than writing: "7:5" counts as 425 minutes, though storedTime writes "07:05".
  // Text that is no time of day, including "24:00" and a reference, shows as 540, which is 9:00.
  const std::vector<std::pair<std::string, int>> cases{
      {"7:5", 7 * 60 + 5}, {"23:59", 23 * 60 + 59}, {"00:00", 0},
      {"24:00", 540},      {"12:60", 540},          {"12", 540},
      {"12:30:00", 540},   {"", 540},               {"{{trigger.time}}", 540}};
  for (const auto& [stored, minutes] : cases) EXPECT_EQ(KindValues::shownMinutes(stored), minutes) << stored;
  EXPECT_EQ(KindValues::storedTime(7, 5), "07:05");
  EXPECT_EQ(KindValues::storedTime(0, 0), "00:00");
  EXPECT_EQ(KindValues::storedTime(23, 59), "23:59");
}

// What a person types into a time field, read as they mean it, on either clock.
TEST(KindValues, TypedTimesAreReadAsAPersonMeansThem) {
  // Without a separator, one or two digits are the hour, and of three or four the last two are the
  // minutes: "553" is 5 * 60 + 53 = 353. With AM or PM the hour must be 1 to 12, and 12 AM is 0
  // while 12 PM is 720. Anything left over, such as a third group or a sign, refuses the whole
  // text.
  const std::vector<std::pair<std::string, std::optional<int>>> cases{
      {"1753", 17 * 60 + 53},   {"17:53", 17 * 60 + 53},    {"17.53", 17 * 60 + 53},  {" 17:53 ", 17 * 60 + 53},
      {"553", 5 * 60 + 53},     {"0553", 5 * 60 + 53},      {"5:53", 5 * 60 + 53},    {"17", 17 * 60},
      {"7", 7 * 60},            {"0", 0},                   {"000", 0},               {"23:59", 23 * 60 + 59},
      {"17:5", 17 * 60 + 5},    {"5:53 PM", 17 * 60 + 53},  {"5:53pm", 17 * 60 + 53}, {"5:53 p.m.", 17 * 60 + 53},
      {"553 PM", 17 * 60 + 53}, {"5 p", 17 * 60},           {"5.p", 17 * 60},         {"9:05 am", 9 * 60 + 5},
      {"12 AM", 0},             {"12:30 AM", 30},           {"12 PM", 12 * 60},       {"12:30 p.m.", 12 * 60 + 30},
      {"2400", std::nullopt},   {"24:00", std::nullopt},    {"1760", std::nullopt},   {"12345", std::nullopt},
      {"13 PM", std::nullopt},  {"0 AM", std::nullopt},     {"17:", std::nullopt},    {":53", std::nullopt},
      {"17:530", std::nullopt}, {"17:53:00", std::nullopt}, {"5:53 m", std::nullopt}, {"5:53 pmm", std::nullopt},
      {"", std::nullopt},       {"17.", std::nullopt},      {"1 7", std::nullopt},    {"noon", std::nullopt},
      {"-1", std::nullopt},     {"+553", std::nullopt}};
  for (const auto& [typed, minutes] : cases) EXPECT_EQ(KindValues::typedMinutes(typed), minutes) << typed;
  // Partway through typing a time, more keys may still make one; other letters or a long text can't.
  for (const char* partway : {"", "1", "17:", "5:53 P", "5:53 p.", "12:30 p.m."}) {
    // Passing here doesn't mean the text is a time yet: "" and "17:" are allowed while typing, but
    // typedMinutes refuses both.
    EXPECT_TRUE(KindValues::mayBecomeTime(partway)) << partway;
  }
  // The text with the long run of spaces holds only characters a time may have, so it is its
  // length that rules it out.
  for (const char* never : {"x", "17h53", "1753 PMT", "1753         pm", "{{trigger.time}}"}) {
    EXPECT_FALSE(KindValues::mayBecomeTime(never)) << never;
  }
}

TEST(KindValues, WeekdaysAreReadFromAnyFormAndWrittenAsASortedList) {
  // A list, a single number and lines of text are all accepted. A fraction is cut off, so 2.9 is
  // day 2. NaN and 1e300 have no int value, and converting them would be undefined, so they are
  // skipped like the text "x".
  const std::vector<std::pair<Value, std::set<int>>> reads{
      {Value::list({2, 3, 4, 5, 6}), {2, 3, 4, 5, 6}},
      {Value(1), {1}},
      {Value("2\n3"), {2, 3}},
      {Value(2.9), {2}},
      {Value::list({Value("x"), Value(std::nan("")), Value(1e300), Value(3)}), {3}},
      {Value(), {}},
  };
  for (const auto& [value, days] : reads) EXPECT_EQ(KindValues::selectedDays(value), days) << value.jsonString();

  EXPECT_EQ(KindValues::toggledDay(Value::list({2, 3, 4, 5, 6}), 7), Value::list({2, 3, 4, 5, 6, 7}));
  // Toggling also tidies the stored form: text on two lines becomes a sorted list of numbers.
  EXPECT_EQ(KindValues::toggledDay(Value("3\n2"), 4), Value::list({2, 3, 4}));
  // The 9 is no weekday yet survives the edit, whereas "x", which isn't a number, is dropped.
  EXPECT_EQ(KindValues::toggledDay(Value::list({9, 2, Value("x")}), 1), Value::list({1, 2, 9}));
  // Taking away the last day leaves an empty list, not an empty Value.
  EXPECT_EQ(KindValues::toggledDay(Value::list({2}), 2), Value(Value::List{}));
}

TEST(KindValues, APlaceHintShowsForTextThatIsNoPlaceAndAfterAFailedLookup) {
  const std::string format = "Write it as latitude, longitude. For example 51.5074, -0.1278";
  // Empty pieces around commas are ignored, the limits 90 and 180 are themselves valid, and an
  // empty field gets no hint.
  for (const char* valid : {"51.5074, -0.1278", "51.5074,-0.1278", " 51.5 ,  -0.1 ", ",51.5,-0.1,", "90,180", ""}) {
    EXPECT_EQ(KindValues::placeHint(valid, false), std::nullopt) << valid;
  }
  // Latitude comes first, so 91 is too large in "91,0" while 181 is too large in "0,181". A
  // reference gets the hint too.
  for (const char* invalid : {"51.5", "91,0", "0,181", "north,west", "1,2,3", "{{trigger.place}}"}) {
    EXPECT_EQ(KindValues::placeHint(invalid, false), format) << invalid;
  }
  // The text is a valid place here, so the sentence comes from the failed lookup alone.
  EXPECT_EQ(KindValues::placeHint("51.5,0", true),
            "Couldn't find where this computer is. Check Location in Settings \u203A Permissions, or type the "
            "latitude and longitude.");
}

TEST(KindValues, ChosenFilesWriteTheHomeFolderAsTilde) {
  // The home folder must match whole path parts: "/home/anna" starts with "/home/ann" but lies
  // outside it. A slash at the end of the home path makes no difference, and a home of "/" or ""
  // shortens nothing.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"/home/ann/Documents/a.txt", "/home/ann", "~/Documents/a.txt"},
      {"/home/ann", "/home/ann/", "~"},
      {"/home/anna/a.txt", "/home/ann", "/home/anna/a.txt"},
      {"/etc/hosts", "/home/ann", "/etc/hosts"},
      {"/etc/hosts", "/", "/etc/hosts"},
      {"/etc/hosts", "", "/etc/hosts"},
  };
  for (const auto& [path, home, stored] : cases) EXPECT_EQ(KindValues::abbreviatedPath(path, home), stored) << path;
}

TEST(KindValues, ASwitchIsOnOnlyForATruthyValue) {
  EXPECT_TRUE(KindValues::flag(Value("yes")));
  EXPECT_TRUE(KindValues::flag(Value(true)));
  // Being non-empty isn't enough for text to be on, nor is a list that holds true.
  EXPECT_FALSE(KindValues::flag(Value("maybe")));
  EXPECT_FALSE(KindValues::flag(Value::list({true})));
  EXPECT_FALSE(KindValues::flag(Value()));
}

// Sets just the name. The id is the one a new Macro comes with, which the picker test reads back
// from the macro.
Macro macroNamed(const std::string& name) {
  Macro macro;
  macro.name = name;
  return macro;
}

TEST(PickerEntries, TheMacroPickerListsEveryMacroByItsUpperCaseID) {
  const std::vector<Macro> macros{macroNamed("Morning"), macroNamed("Evening")};
  const auto entries = PickerEntries::macros(macros);
  ASSERT_EQ(entries.size(), 3u);
  // The first row stands for no choice and stores empty text, so macro i sits at row i + 1, in the
  // order given.
  EXPECT_EQ(entries[0], (PickerEntries::Entry{.label = "Choose a macro", .value = ""}));
  EXPECT_EQ(entries[2], (PickerEntries::Entry{.label = "Evening", .value = macros[1].id.string()}));
  EXPECT_EQ(PickerEntries::selected(entries, macros[0].id.string()), 1u);
  std::string lower = macros[0].id.string();
  // The cast to unsigned char is needed because std::tolower is undefined for a negative char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Rows are matched by exact text, so the same id in lower case selects none.
  EXPECT_EQ(PickerEntries::selected(entries, lower), std::nullopt);
}

// Uses the label as the id as well, so a test can name an account with one text.
PaymentAccount account(PaymentProvider provider, const std::string& label) {
  return {.id = label, .provider = provider, .label = label, .testMode = false, .keyHint = ""};
}

// Puts a dash before a row that has a divider above it, so that a plain list of strings also shows
// where the dividers are.
std::vector<std::string> labels(const std::vector<PickerEntries::Entry>& entries) {
  std::vector<std::string> found;
  for (const auto& entry : entries) found.push_back((entry.dividerBefore ? "— " : "") + entry.label);
  return found;
}

TEST(PickerEntries, ThePaymentPickerOffersProvidersWithSeveralAccountsAndKeepsAnUnknownStoredText) {
  const std::vector<PaymentAccount> accounts{account(PaymentProvider::stripe, "Stripe"),
                                             account(PaymentProvider::stripe, "Shop"),
                                             account(PaymentProvider::paddle, "Games")};
  // Stripe has two accounts and so gets an "Any" row; Paddle has one and gets none. An account's
  // provider follows its label in brackets, except where the label is already the provider's name.
  EXPECT_EQ(labels(PickerEntries::paymentAccounts(accounts, "")),
            (std::vector<std::string>{"Any account", "Any Stripe account", "— Stripe", "Shop (Stripe)",
                                      "Games (Paddle)"}));
  const auto paddle = PickerEntries::paymentAccounts(accounts, "provider:paddle");
  // No row offers "provider:paddle", so one is added at the end to keep the stored text visible.
  EXPECT_EQ(paddle.back(), (PickerEntries::Entry{.label = "provider:paddle (not connected)", .value = "provider:paddle"}));
  EXPECT_EQ(PickerEntries::paymentAccounts(accounts, "provider:stripe").size(), 5u);
  // "shop" matches the account "Shop" when case is ignored, so no "not connected" row is added.
  // Selecting still compares exactly and finds no row.
  const auto otherCase = PickerEntries::paymentAccounts(accounts, "shop");
  EXPECT_EQ(otherCase.size(), 5u);
  EXPECT_EQ(PickerEntries::selected(otherCase, "shop"), std::nullopt);

  EXPECT_EQ(labels(PickerEntries::paymentAccounts({}, "Shop")),
            (std::vector<std::string>{"Any account", "Shop (not connected)"}));
}

TEST(KnownValueMenus, TheMenuNamesTheChoiceAndTheTextFieldShowsForOtherValues) {
  // Values and labels differ in case, so the text "On" below is a label but not a value, and
  // counts as "Other".
  const std::vector<Choice> choices{{.value = "on", .label = "On"}, {.value = "off", .label = "Off"}};
  struct Case {
    std::string text;
    bool typing;
    std::string title;
    bool field;
  };
  // The title depends on the text alone. The field shows while typing, or when the text is neither
  // empty nor one of the choices.
  for (const Case& c : std::vector<Case>{{"", false, "Choose", false},
                                         {"on", false, "On", false},
                                         {"on", true, "On", true},
                                         {"On", false, "Other", true},
                                         {"{{trigger.state}}", false, "Other", true},
                                         {"", true, "Choose", true}}) {
    EXPECT_EQ(KnownValueMenus::knownTitle(choices, c.text), c.title) << c.text;
    EXPECT_EQ(KnownValueMenus::showsTextField(choices, c.text, c.typing), c.field) << c.text;
  }
  const auto items = KnownValueMenus::knownItems(choices, "off");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[1].checked);
  // Having no value sets this row apart from a choice that would store empty text.
  EXPECT_EQ(items[2], (KnownValueMenus::Item{.text = "Other\u2026", .value = std::nullopt, .dividerBefore = true}));
  EXPECT_FALSE(KnownValueMenus::isChoice({}, ""));
}

TEST(KnownValueMenus, TheDeviceMenuOffersAnyThePresentNamesAndTheStoredOne) {
  // Writes a divider as a dash and a checked row as a tick. The std::string in the middle is
  // needed because two string literals can't be added.
  auto texts = [](const std::vector<KnownValueMenus::Item>& items) {
    std::vector<std::string> found;
    for (const auto& item : items) {
      found.push_back((item.dividerBefore ? "— " : "") + std::string(item.checked ? "✓ " : "") + item.text);
    }
    return found;
  };
  const std::vector<std::string> present{"Home", "Office 5G"};
  // With no label given for "any", the title comes from the kind of device; a given label replaces
  // it, and a stored name outranks both.
  EXPECT_EQ(KnownValueMenus::deviceTitle(DeviceKind::wifiNetwork, "", ""), "Any network");
  EXPECT_EQ(KnownValueMenus::deviceTitle(DeviceKind::drive, "Any disk", ""), "Any disk");
  EXPECT_EQ(KnownValueMenus::deviceTitle(DeviceKind::drive, "Any disk", "office"), "office");
  EXPECT_EQ(texts(KnownValueMenus::deviceItems(DeviceKind::wifiNetwork, "", "", present)),
            (std::vector<std::string>{"✓ Any network", "— Home", "Office 5G", "— Other\u2026"}));
  // The stored text is trimmed and found inside "Office 5G" with case ignored, so it gets a
  // checked row of its own instead of ticking that network.
  EXPECT_EQ(texts(KnownValueMenus::deviceItems(DeviceKind::wifiNetwork, "", " office ", present)),
            (std::vector<std::string>{"Any network", "— Home", "Office 5G", "— ✓ Names with \u201Coffice\u201D",
                                      "— Other\u2026"}));
  // No present name contains "Cafe", so its row says it isn't here now.
  EXPECT_EQ(texts(KnownValueMenus::deviceItems(DeviceKind::wifiNetwork, "", "Cafe", present)),
            (std::vector<std::string>{"Any network", "— Home", "Office 5G", "— ✓ Cafe (not here now)",
                                      "— Other\u2026"}));
  EXPECT_EQ(texts(KnownValueMenus::deviceItems(DeviceKind::wifiNetwork, "", "Home", present)),
            (std::vector<std::string>{"Any network", "— ✓ Home", "Office 5G", "— Other\u2026"}));
  // With nothing present there is no group of names, and the one divider left stands before the
  // last row.
  EXPECT_EQ(texts(KnownValueMenus::deviceItems(DeviceKind::soundOutput, "", "", {})),
            (std::vector<std::string>{"✓ Any device", "— Other\u2026"}));
}

TEST(HotkeyRecording, AKeyNeedsAModifierUnlessItIsAFunctionArrowOrPagingKeyAndModifiersAloneAreWaitedPast) {
  using Kind = HotkeyRecording::Outcome::Kind;
  using namespace HotkeyRecording;
  // The stored modifiers default to 0 because only recorded cases compare them.
  struct Case {
    std::uint32_t keyCode;
    std::uint64_t modifiers;
    std::optional<std::string> characters;
    Kind kind;
    std::string display;
    std::uint64_t stored = 0;
  };
  // Caps Lock doesn't belong to a shortcut: the "k" case is pressed with this bit and stored with
  // command alone.
  const std::uint64_t capsLock = 0x10000;
  // Shift by itself doesn't count as a modifier for a letter. Key 53 cancels even with command
  // held. Keys 51 and 36 need a modifier, while 96 and 123 don't. The symbols have a fixed order,
  // Shift before Command and Control before Option, and letters are shown in upper case. Codes 18
  // and 83 both display "1", so the stored code is what tells them apart.
  for (const Case& c : std::vector<Case>{
           {0, 0, "a", Kind::refuse, ""},
           {0, shift, "a", Kind::refuse, ""},
           {51, 0, std::nullopt, Kind::refuse, ""},
           {36, 0, std::nullopt, Kind::refuse, ""},
           {53, 0, std::nullopt, Kind::cancel, ""},
           {53, command, std::nullopt, Kind::cancel, ""},
           {56, shift, std::nullopt, Kind::wait, ""},       // Shift held alone
           {55, command | shift, std::nullopt, Kind::wait, ""},  // then Command
           {58, option, std::nullopt, Kind::wait, ""},
           {62, control, std::nullopt, Kind::wait, ""},
           {18, command | shift, "1", Kind::record, "\u21E7\u23181", command | shift},
           {83, command, "1", Kind::record, "\u23181", command},  // the keypad's 1
           {96, 0, std::nullopt, Kind::record, "F5", 0},
           {123, 0, std::nullopt, Kind::record, "\u2190", 0},
           {51, command, std::nullopt, Kind::record, "\u2318\u232B", command},
           {36, command, std::nullopt, Kind::record, "\u2318\u21A9", command},
           {40, command | capsLock, "k", Kind::record, "\u2318K", command},
           {49, control | option, std::nullopt, Kind::record, "\u2303\u2325Space", control | option},
       }) {
    const auto outcome = HotkeyRecording::pressed(c.keyCode, c.modifiers, c.characters);
    EXPECT_EQ(outcome.kind, c.kind) << c.keyCode;
    if (c.kind == Kind::record) {
      // Stops the test before the next line would dereference an empty optional.
      ASSERT_TRUE(outcome.hotkey);
      EXPECT_EQ(*outcome.hotkey, (Hotkey{c.keyCode, c.stored, c.display})) << c.keyCode;
    }
  }
}

// The sentence of a recording that couldn't take the keyboard names the session's desktop.
TEST(HotkeyRecording, AKeptKeyboardIsSaidWithTheDesktopsName) {
  // The name may stand in a list split by colons, as in "ubuntu:GNOME". An empty or unfamiliar
  // value falls back to "Your desktop".
  for (const auto& [desktops, named] : std::vector<std::pair<std::string, std::string>>{
           {"XFCE", "XFCE didn't let"}, {"ubuntu:GNOME", "GNOME didn't let"}, {"KDE", "KDE Plasma didn't let"},
           {"", "Your desktop didn't let"}, {"Sway", "Your desktop didn't let"}}) {
    EXPECT_TRUE(HotkeyRecording::keyboardKept(desktops).starts_with(named)) << desktops;
  }
  EXPECT_EQ(HotkeyRecording::keyboardKept("XFCE"),
            "XFCE didn't let Brindlet take the keyboard, so a shortcut the desktop uses itself won't arrive here. "
            "Press another, or Esc to cancel.");
}

}  // namespace
}  // namespace brindlet
