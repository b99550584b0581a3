// Settings, outputs and device choices of catalogue entries.
#include <gtest/gtest.h>

#include <unordered_set>

#include "catalogue/device_choices.h"
#include "catalogue/hotkey.h"
#include "catalogue/output_description.h"
#include "catalogue/param_description.h"
#include "engine/catalogue/fixture_registry.h"

namespace brindlet {
namespace {

// Builds a setting that applies only while the setting called key has one of the given texts. Its
// own key is always "shown", so a test can vary the governing side alone.
ParamSpec governed(std::string key, std::vector<std::string> values) {
  return {.key = "shown",
          .label = "Shown",
          .kind = ParamKind::text(),
          .onlyWhen = ParamSpec::OnlyWhen{.key = std::move(key), .values = std::move(values)}};
}

TEST(ParamSpec, DefaultsOfTheOptionalFields) {
  ParamSpec param{.key = "count", .label = "Times", .kind = ParamKind::number()};
  EXPECT_EQ(param.id(), "count");
  EXPECT_EQ(param.defaultValue, Value(""));
  EXPECT_EQ(param.placeholder, "");
  EXPECT_FALSE(param.required);
  EXPECT_FALSE(param.onlyWhen);
}

TEST(ParamSpec, AppliesByTheGoverningSettingsText) {
  const auto params = testing::groupAction().descriptor.params;
  // A reference into params, so the vector has to outlive it. The whole list is also passed to
  // applies, which needs the governing setting's spec to find its default when the dictionary has
  // no value.
  const ParamSpec& limit = params[1];
  EXPECT_TRUE(params[0].applies({}, params)) << "a setting without onlyWhen always applies";
  EXPECT_FALSE(limit.applies({}, params)) << "the governing default is all";
  EXPECT_TRUE(limit.applies({{"mode", "any"}}, params));
  // The texts are compared with case, so "ANY" does not stand in for "any".
  EXPECT_FALSE(limit.applies({{"mode", "ANY"}}, params));

  EXPECT_TRUE(governed("n", {"2"}).applies({{"n", 2}}, {})) << "the number's text is compared";
  // With neither a value nor a spec for the governing key, its text is empty. The setting
  // therefore applies only if the empty text is among the listed values.
  EXPECT_TRUE(governed("absent", {"x", ""}).applies({}, {}));
  EXPECT_FALSE(governed("absent", {"x"}).applies({}, {}));
  // An empty list does not read as empty text here, unlike null below.
  EXPECT_FALSE(governed("n", {""}).applies({{"n", Value::list({})}}, {}));
  EXPECT_TRUE(governed("n", {""}).applies({{"n", Value()}}, {})) << "null reads as empty text";
}

TEST(ParamSpec, SupportsVariablesForTextLikeKinds) {
  // The expected answer is written out for each kind by hand, so a new kind is covered only once
  // it gets a row here.
  const std::vector<std::pair<ParamKind, bool>> cases = {
      {ParamKind::text(), true},          {ParamKind::multiline(), true},
      {ParamKind::code(), true},          {ParamKind::number(), true},
      {ParamKind::file(), true},          {ParamKind::boolean(), false},
      {ParamKind::app(), false},          {ParamKind::time(), false},
      {ParamKind::weekdays(), false},     {ParamKind::hotkey(), false},
      {ParamKind::macro(), false},        {ParamKind::coordinates(), false},
      {ParamKind::variableName(), false}, {ParamKind::paymentAccount(), false},
      {ParamKind::choice({}), false},     {ParamKind::device(DeviceKind::drive), false},
  };
  for (const auto& [kind, expected] : cases) {
    ParamSpec param{.key = "k", .label = "K", .kind = kind};
    EXPECT_EQ(param.supportsVariables(), expected) << static_cast<int>(kind.kindCase());
  }
}

TEST(ParamKind, EqualWithTheSameCaseAndPayload) {
  EXPECT_EQ(ParamKind::text(), ParamKind::text());
  EXPECT_NE(ParamKind::text(), ParamKind::multiline());
  EXPECT_EQ(ParamKind::device(DeviceKind::drive), ParamKind::device(DeviceKind::drive));
  EXPECT_NE(ParamKind::device(DeviceKind::drive), ParamKind::device(DeviceKind::calendar));
  EXPECT_EQ(ParamKind::choice({{.value = "a", .label = "A"}}),
            ParamKind::choice({{.value = "a", .label = "A"}}));
  // The section is part of a choice's identity: the same value and label under a section make a
  // different kind.
  EXPECT_NE(ParamKind::choice({{.value = "a", .label = "A"}}),
            ParamKind::choice({{.value = "a", .label = "A", .section = "S"}}));
  EXPECT_EQ(ParamKind::device(DeviceKind::wifiNetwork).deviceKind(), DeviceKind::wifiNetwork);
  EXPECT_FALSE(ParamKind::text().deviceKind());
}

TEST(DeviceKind, RawValuesAndNouns) {
  for (DeviceKind kind :
       {DeviceKind::soundOutput, DeviceKind::wifiNetwork, DeviceKind::drive, DeviceKind::calendar}) {
    // Each raw text must lead back to the kind it came from. The loop lists the kinds by hand, so
    // a new one has to be added to it.
    EXPECT_EQ(deviceKindFromRaw(rawValue(kind)), kind);
  }
  EXPECT_EQ(rawValue(DeviceKind::soundOutput), "soundOutput");
  EXPECT_EQ(noun(DeviceKind::soundOutput), "device");
  EXPECT_EQ(noun(DeviceKind::wifiNetwork), "network");
  EXPECT_FALSE(deviceKindFromRaw("SoundOutput"));
}

TEST(OutputSpec, NameAndExampleFromTheLabel) {
  struct Case {
    std::string label;
    std::optional<std::string> sample;
    std::string name;
    std::optional<std::string> example;
  };
  // The example is what stands between the last " (" and a closing bracket that ends the label,
  // cut at the first comma and trimmed. "Done (true, false)" gives "true", and "Path (a (b))"
  // splits into "Path (a" and "b)". Without the space before the bracket, or with anything after
  // the closing one, the label stays whole. A sample replaces the example, but the name is still
  // cut.
  const Case cases[] = {
      {"Date (2026-11-28)", std::nullopt, "Date", "2026-11-28"},
      {"Done (true, false)", std::nullopt, "Done", "true"},
      {"Size (  12\t)", std::nullopt, "Size", "12"},
      {"Path (a (b))", std::nullopt, "Path (a", "b)"},
      {"Size in bytes", std::nullopt, "Size in bytes", std::nullopt},
      {"Size in bytes", "2048", "Size in bytes", "2048"},
      {"Name (lobby)", "hall", "Name", "hall"},
      {"Odd(x)", std::nullopt, "Odd(x)", std::nullopt},
      {"Trailing (x) ", std::nullopt, "Trailing (x) ", std::nullopt},
  };
  for (const Case& c : cases) {
    OutputSpec output{.key = "k", .label = c.label, .sample = c.sample};
    EXPECT_EQ(output.name(), c.name) << c.label;
    EXPECT_EQ(output.example(), c.example) << c.label;
  }
}

TEST(OutputSpec, HashableAndEqualFieldByField) {
  OutputSpec listed{.key = "button", .label = "Button", .values = OutputValues::listIn("buttons")};
  OutputSpec fixed{
      .key = "button", .label = "Button", .values = OutputValues::fixed({{.value = "OK", .label = "OK"}})};
  OutputSpec plain{.key = "button", .label = "Button"};
  EXPECT_NE(listed, fixed);
  EXPECT_NE(listed, plain);
  // listKey and choices each belong to one form of OutputValues; asking a list form for its fixed
  // choices gives null, so callers must check before dereferencing.
  EXPECT_EQ(*listed.values->listKey(), "buttons");
  EXPECT_EQ(listed.values->choices(), nullptr);
  EXPECT_EQ(fixed.values->choices()->size(), 1u);
  // Four entries go in but listed is there twice, leaving three. All share key and label, so the
  // values field has to take part in equality, and equal specs must hash alike for the repeat to
  // be dropped.
  std::unordered_set<OutputSpec> set = {listed, fixed, plain, listed};
  EXPECT_EQ(set.size(), 3u);
  std::unordered_set<Choice> choices = {{.value = "a", .label = "A"},
                                        {.value = "a", .label = "A"},
                                        {.value = "a", .label = "A", .section = "S"}};
  EXPECT_EQ(choices.size(), 2u);
}

TEST(DeviceChoices, OtherHoldsACurrentValueThatIsNotAvailable) {
  // The current value is trimmed before it is looked up, so "  Speakers\n" counts as available and
  // other stays empty. A blank current value leaves other empty too.
  EXPECT_FALSE(DeviceChoices({"Speakers", "Headphones"}, "  Speakers\n").other);
  EXPECT_FALSE(DeviceChoices({"Speakers"}, " \n ").other);
  // "speak" is not the whole name of an available device, so it is kept as other. It still matches
  // something, because "MacBook Speakers" contains it when case is ignored.
  DeviceChoices partial({"MacBook Speakers", "Headphones"}, " speak ");
  EXPECT_EQ(partial.other, "speak");
  EXPECT_EQ(partial.available, (std::vector<std::string>{"MacBook Speakers", "Headphones"}));
  EXPECT_TRUE(partial.otherMatchesSomething());
  EXPECT_FALSE(DeviceChoices({"Headphones"}, "TV").otherMatchesSomething());
  EXPECT_FALSE(DeviceChoices({}, "TV").otherMatchesSomething());
  EXPECT_FALSE(DeviceChoices({"TV"}, "").otherMatchesSomething());
  EXPECT_EQ(DeviceChoices({"TV"}, "x"), DeviceChoices({"TV"}, " x"));
}

TEST(Hotkey, ReadsAndWritesTheStoredForm) {
  // The two modifier bits are 262144 and 524288, which add up to the 786432 expected in the stored
  // form.
  Hotkey hotkey{.keyCode = 49, .modifiers = 0x40000 | 0x80000, .display = "\u2303\u2325Space"};
  EXPECT_EQ(hotkey.value(),
            Value::dict({{"keyCode", 49}, {"modifiers", 786432}, {"display", "\u2303\u2325Space"}}));
  EXPECT_EQ(Hotkey::fromValue(hotkey.value()), hotkey);

  // A fractional key code is cut, not rounded: 49.7 gives 49. Numbers may also arrive as padded
  // text, and a missing display becomes empty text instead of a refusal.
  EXPECT_EQ(Hotkey::fromValue(Value::dict({{"keyCode", 49.7}, {"modifiers", " 256 "}})),
            (Hotkey{.keyCode = 49, .modifiers = 256, .display = ""}));
  EXPECT_EQ(Hotkey::fromValue(Value::dict({{"keyCode", true}, {"modifiers", 0}, {"display", 5}}))->display,
            "5");

  // Both numbers are required and must convert and fit. Out-of-range values have to be refused
  // before any narrowing: 4294967296 is 2 to the power 32, whose low bits are all zero, so a plain
  // cast would turn it into the valid key code 0.
  const Value refused[] = {
      Value("49"),
      Value::dict({{"modifiers", 0}}),
      Value::dict({{"keyCode", 49}}),
      Value::dict({{"keyCode", Value()}, {"modifiers", 0}}),
      Value::dict({{"keyCode", "Space"}, {"modifiers", 0}}),
      Value::dict({{"keyCode", Value::list({49})}, {"modifiers", 0}}),
      Value::dict({{"keyCode", -1}, {"modifiers", 0}}),
      Value::dict({{"keyCode", 4294967296.0}, {"modifiers", 0}}),
      Value::dict({{"keyCode", 1}, {"modifiers", 1e30}}),
  };
  for (const Value& value : refused) EXPECT_FALSE(Hotkey::fromValue(value)) << value.jsonString();
}

TEST(Hotkey, DescribesModifiersInOneOrderThenTheKeyName) {
  // The key's name comes from the table first, then from the typed characters in upper case, then
  // from the code as "Key 999". Missing characters and empty ones differ: without characters 999
  // falls back to its number, while an empty text is taken as given and shows nothing.
  // Upper-casing can lengthen the text, as "ß" becoming "SS" shows.
  const struct {
    std::uint16_t keyCode;
    std::uint64_t modifiers;
    std::optional<std::string> characters;
    std::string display;
  } cases[] = {
      {49, 0x40000 | 0x80000, std::nullopt, "\u2303\u2325Space"},
      // Always ⌃⌥⇧⌘, whatever the bits' order.
      {0, 0x100000 | 0x20000 | 0x80000 | 0x40000, "a", "\u2303\u2325\u21E7\u2318A"},
      {0, 0x100000, "a", "\u2318A"},
      {36, 0x20000, std::nullopt, "\u21E7\u21A9"},
      {122, 0, std::nullopt, "F1"},
      {111, 0, "x", "F12"},  // the table wins over the characters
      {121, 0, std::nullopt, "\u21DF"},
      {999, 0, std::nullopt, "Key 999"},
      {999, 0, "", ""},
      {27, 0x10000 | 0x1, "\u00df", "SS"},  // caps lock and other bits show nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyCode);
    EXPECT_EQ(Hotkey::describe(c.keyCode, c.modifiers, c.characters), c.display);
  }
}

TEST(Hotkey, IsShownAsTheDesktopWritesItWhileTheRecordedTextStays) {
  // Recorded modifiers are renamed for this desktop: command shows as Ctrl, control as Super and
  // option as Alt, in the order Ctrl, Super, Alt, Shift. Some keys are named by their code, such
  // as 76, which shows as Num+Enter although its text says "Key 76". Others take the recorded text
  // after its modifier signs, so 38 with "⌥⌘J" ends in J, and with an empty text it falls back to
  // "Key 38".
  constexpr std::uint64_t shift = 0x20000, control = 0x40000, option = 0x80000, command = 0x100000;
  const struct {
    Hotkey hotkey;
    std::string shown;
  } cases[] = {
      {{49, control | option, "\u2303\u2325Space"}, "Super+Alt+Space"},
      {{38, option | command, "\u2325\u2318J"}, "Ctrl+Alt+J"},
      {{36, command, "\u2318\u21A9"}, "Ctrl+Return"},
      // Every modifier, in one order whatever the recorded text says.
      {{0, shift | control | option | command, "\u2303\u2325\u21E7\u2318A"}, "Ctrl+Super+Alt+Shift+A"},
      {{21, shift | command, "\u21E7\u23184"}, "Ctrl+Shift+4"},
      {{36, shift, "\u21E7\u21A9"}, "Shift+Return"},
      {{122, 0, "F1"}, "F1"},
      {{111, command, "\u2318F12"}, "Ctrl+F12"},
      {{121, option, "\u2325\u21DF"}, "Alt+Page Down"},
      {{123, control, "\u2303\u2190"}, "Super+Left"},
      {{53, command, "\u2318\u238B"}, "Ctrl+Esc"},
      // The keypad's keys record the characters they type, as the main keys do.
      {{87, command, "\u23185"}, "Ctrl+Num+5"},
      {{69, option, "\u2325+"}, "Alt+Num++"},
      {{76, command, "\u2318Key 76"}, "Ctrl+Num+Enter"},
      {{50, command, "\u2318`"}, "Ctrl+`"},
      {{999, control, "\u2303Key 999"}, "Super+Key 999"},
      {{38, command, ""}, "Ctrl+Key 38"},
      {{27, 0x10000 | 0x1, "SS"}, "SS"},  // caps lock and other bits show nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hotkey.display);
    EXPECT_EQ(c.hotkey.shown(), c.shown);
    // Showing a hotkey must not rewrite it: the stored form still carries the display recorded at
    // first.
    EXPECT_EQ(Hotkey::fromValue(c.hotkey.value())->display, c.hotkey.display);
  }
}

}  // namespace
}  // namespace brindlet
