// The parameter form's rules (visibility, reading defaults, writing), number entry, and the
// grouping of pickers and the variable menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fields/menu_groups.h"
#include "core/fields/number_entry.h"
#include "core/fields/param_form_rules.h"

namespace brindlet {
namespace {

// Checks how a parameter form decides which settings to show, reads and writes their values, and
// turns typed text into a stored number or text, then how choices and variables are split into
// menu sections. The form's values live in a dictionary the caller passes in: reading leaves it
// alone and writing returns a new one. Visibility builds on reading, since a setting that hasn't
// been set counts with its default. Number fields use the same conversion for storing text and for
// deciding whether to redraw it.
std::vector<std::string> keys(const std::vector<ParamSpec>& specs) {
  std::vector<std::string> found;
  for (const ParamSpec& spec : specs) found.push_back(spec.key);
  return found;
}

// Makes a text setting that shows only while the setting named by other holds one of the values.
ParamSpec shownWhen(std::string key, std::string other, std::vector<std::string> values) {
  return {.key = std::move(key), .label = "", .kind = ParamKind::text(),
          .onlyWhen = ParamSpec::OnlyWhen{.key = std::move(other), .values = std::move(values)}};
}

TEST(ParamFormRules, ASettingShowsWhileItsOtherSettingHoldsOneOfItsValues) {
  // Values are compared as text with case kept: the default 2 reads "2", so it matches "2" but not
  // "2.0", and "start" doesn't match "Start". A setting that doesn't exist reads as empty text,
  // which is why "ifNothing" shows.
  const std::vector<ParamSpec> specs{
      {.key = "mode", .label = "", .kind = ParamKind::text(), .defaultValue = Value("start")},
      {.key = "on", .label = "", .kind = ParamKind::boolean(), .defaultValue = Value(true)},
      {.key = "count", .label = "", .kind = ParamKind::number(), .defaultValue = Value(2)},
      shownWhen("minutes", "mode", {"start"}),
      shownWhen("ifOn", "on", {"true"}),
      shownWhen("ifTwo", "count", {"2"}),
      shownWhen("ifTwoPointZero", "count", {"2.0"}),
      shownWhen("ifNothing", "missing", {""}),
      shownWhen("ifMissing", "missing", {"x"}),
      shownWhen("ifStartCased", "mode", {"Start"}),
  };
  EXPECT_EQ(keys(ParamFormRules::visible(specs, {})),
            (std::vector<std::string>{"mode", "on", "count", "minutes", "ifOn", "ifTwo", "ifNothing"}));
  // The number 2.0 also reads as "2", so "ifTwo" stays. "minutes" is hidden although it holds a
  // value, because visibility looks only at the other setting.
  const Value::Dict changed{{"mode", Value("stop")}, {"on", Value(false)}, {"count", Value(2.0)}, {"minutes", Value(5)}};
  EXPECT_EQ(keys(ParamFormRules::visible(specs, changed)),
            (std::vector<std::string>{"mode", "on", "count", "ifTwo", "ifNothing"}));
  EXPECT_EQ(keys(ParamFormRules::visible({}, changed)), std::vector<std::string>{});
}

TEST(ParamFormRules, ReadsTheDefaultUntilSetAndAlwaysWritesTheKey) {
  const ParamSpec minutes{.key = "minutes", .label = "", .kind = ParamKind::number(), .defaultValue = Value(5)};
  // A key that this setting doesn't own, there to show that writing leaves the rest of the
  // dictionary alone.
  Value::Dict params{{"hidden", Value("kept")}};
  EXPECT_EQ(ParamFormRules::read(minutes, params), Value(5));
  EXPECT_EQ(params.size(), 1u) << "reading writes nothing";
  // The presence of the key decides, not its value: 5 is stored although it equals the default,
  // and an empty Value reads back as empty, not as 5.
  for (const Value& value : {Value(5), Value(), Value(7)}) {
    params = ParamFormRules::written(params, minutes, value);
    EXPECT_EQ(params.at("minutes"), value);
    EXPECT_EQ(ParamFormRules::read(minutes, params), value);
  }
  EXPECT_EQ(params.at("hidden"), Value("kept"));
}

TEST(ParamFormRules, ATextEditStoresANumberOnlyForANumberSettingThatSpellsAFiniteOne) {
  const ParamSpec number{.key = "n", .label = "", .kind = ParamKind::number()};
  const ParamSpec text{.key = "t", .label = "", .kind = ParamKind::text()};
  struct Case {
    std::string typed;
    Value stored;
  };
  // The whole text must spell a finite number. Hex and exponents count, so "0x10" is 16 and "+1e3"
  // is 1000. A leading space, trailing words, a decimal comma, NaN, infinity or an overflow such
  // as "1e400" keeps the input as text.
  for (const Case& c : {Case{"42", Value(42)}, Case{"-3.5", Value(-3.5)}, Case{"+1e3", Value(1000)},
                        Case{"0.", Value(0)}, Case{"0x10", Value(16)}, Case{"42 apples", Value("42 apples")},
                        Case{"", Value("")}, Case{" 4", Value(" 4")}, Case{"nan", Value("nan")},
                        Case{"-inf", Value("-inf")}, Case{"Infinity", Value("Infinity")}, Case{"1e400", Value("1e400")},
                        Case{"4,5", Value("4,5")}}) {
    EXPECT_EQ(ParamFormRules::fromText(number, c.typed), c.stored) << c.typed;
    EXPECT_EQ(NumberEntry::stored(c.typed), c.stored) << c.typed;
    EXPECT_EQ(ParamFormRules::fromText(text, c.typed), Value(c.typed)) << c.typed;
  }
  EXPECT_EQ(NumberEntry::finiteNumber("1e-400"), 0.0) << "too small is zero, not refused";
}

TEST(NumberEntry, AFocusedFieldKeepsWhatIsTypedWhileItStandsForTheBoundValue) {
  struct Case {
    std::string shown;
    Value bound;
    bool hasFocus;
    bool refresh;
  };
  // While focused, "0." stays because it would store the bound 0, so typing can go on to "0.5";
  // without focus it is redrawn in its plain form. "5.0" would store the number 5, which isn't the
  // bound text "5", so it is refreshed even while focused.
  for (const Case& c : {Case{"0.", Value(0), true, false}, Case{"1e1", Value(10), true, false},
                        Case{"0.", Value(0), false, true}, Case{"0", Value(0), false, false},
                        Case{"2", Value(3), true, true}, Case{"abc", Value("abc"), true, false},
                        Case{"nan", Value("nan"), true, false}, Case{"5.0", Value("5"), true, true},
                        Case{"2.5", Value(2.5), false, false}}) {
    EXPECT_EQ(NumberEntry::shouldRefresh(c.shown, c.bound, c.hasFocus), c.refresh)
        << c.shown << " / " << c.bound.jsonString() << (c.hasFocus ? " focused" : "");
  }
}

TEST(MenuGroups, ChoiceRunsAreStretchesOfOneSection) {
  const auto choice = [](std::string value, std::optional<std::string> section) {
    return Choice{.value = value, .label = value, .section = std::move(section)};
  };
  using Run = MenuGroups::ChoiceRun;
  // Only neighbours are joined: "A" comes back after "B" and starts a new run, and "a" is a
  // different section from "A".
  const std::vector<Choice> mixed{choice("1", "A"), choice("2", "A"), choice("3", std::nullopt), choice("4", "B"),
                                  choice("5", "A"), choice("6", "a")};
  EXPECT_EQ(MenuGroups::choiceRuns(mixed),
            (std::vector<Run>{{"A", {mixed[0], mixed[1]}}, {std::nullopt, {mixed[2]}}, {"B", {mixed[3]}},
                              {"A", {mixed[4]}}, {"a", {mixed[5]}}}));
  // Choices without a section form one run together, not one each.
  EXPECT_EQ(MenuGroups::choiceRuns({choice("1", std::nullopt), choice("2", std::nullopt)}),
            (std::vector<Run>{{std::nullopt, {choice("1", std::nullopt), choice("2", std::nullopt)}}}));
  EXPECT_TRUE(MenuGroups::choiceRuns({}).empty());
}

TEST(MenuGroups, VariableSectionsFollowTheFirstAppearanceOfEachGroup) {
  const auto option = [](std::string token, std::string group) {
    VariableOption made;
    made.token = std::move(token);
    made.group = std::move(group);
    return made;
  };
  // Unlike choice runs, variables of a group are gathered even when apart: "a" and "c" both go
  // under "P", which comes first because "a" does.
  const std::vector<VariableOption> variables{option("a", "P"), option("b", "Q"), option("c", "P")};
  using Section = MenuGroups::VariableSection;
  EXPECT_EQ(MenuGroups::variableSections(variables),
            (std::vector<Section>{{"P", {variables[0], variables[2]}}, {"Q", {variables[1]}}}));
  EXPECT_TRUE(MenuGroups::variableSections({}).empty());
}

}  // namespace
}  // namespace brindlet
