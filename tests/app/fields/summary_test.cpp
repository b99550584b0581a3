// One-line summaries: every kind of setting, the three-part limit, visibility, first lines,
// references between marks, and the styled and plain forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actions/system_items.h"
#include "core/fields/summary.h"
#include "text/text.h"

namespace brindlet {
namespace {

// Private-use characters, each an opening or closing mark. Trigger references stand between the
// first pair and step references between the second.
const std::string triggerOpen = "\uE000", triggerClose = "\uE001", valueOpen = "\uE002", valueClose = "\uE003";

std::string appNameKnowingTerminal(std::string_view id) {
  // An unknown app reads as its own id.
  return id == "org.gnome.Terminal" ? "Terminal" : std::string(id);
}

// An empty phrase shows the bare value, and the empty default gives no part when the setting is
// unset.
ParamSpec settingNamed(std::string key, ParamKind kind, std::string phrase = "", Value defaultValue = Value("")) {
  return ParamSpec{.key = std::move(key), .label = "", .kind = std::move(kind), .defaultValue = std::move(defaultValue),
                   .phrase = std::move(phrase)};
}

VariableOption option(std::string token, std::string label, VariableOption::Kind kind, std::string source) {
  VariableOption made;
  made.token = std::move(token);
  made.label = std::move(label);
  made.kind = kind;
  made.source = std::move(source);
  return made;
}

// The source is put before the label: the step's variable reads "ask1 › Text", while the
// trigger's, with no source, reads "Title".
const std::vector<VariableOption> variables{option("trigger.title", "Title", VariableOption::Kind::trigger, ""),
                                            option("ask1.text", "Text", VariableOption::Kind::step, "ask1")};

std::string summary(const Value::Dict& params, const std::vector<ParamSpec>& specs,
                    const std::vector<Macro>& macros = {}) {
  return Summary::text(params, specs, macros, variables, appNameKnowingTerminal);
}

TEST(Summary, EachKindGivesItsPart) {
  Macro named;
  named.name = "Backup";
  // The stored display says ⌘Space but Ctrl+Space is expected, so the summary works from the key
  // code and modifiers and not from the stored text.
  const Value hotkey = Value::dict({{"keyCode", Value(49)}, {"modifiers", Value(0x100000)}, {"display", Value("⌘Space")}});
  struct Case {
    const char* what;
    ParamSpec spec;
    Value value;
    std::string part;  // empty: no part
  };
  // Some kinds give no part whatever their value, such as a bool, and so does a number under the
  // key timeout. Choices and macro ids must match exactly, case included: "A" doesn't find "a",
  // nor a lower-cased id its macro. A deleted macro also gives nothing.
  const std::vector<Case> cases{
      {"choice label", settingNamed("mode", ParamKind::choice({{.value = "a", .label = "Apple"}})), Value("a"), "Apple"},
      {"choice without a match", settingNamed("mode", ParamKind::choice({{.value = "a", .label = "Apple"}})), Value("A"), ""},
      {"device", settingNamed("name", ParamKind::device(DeviceKind::soundOutput)), Value("Speakers"), "Speakers"},
      {"text", settingNamed("t", ParamKind::text()), Value("hello"), "hello"},
      {"multiline first line", settingNamed("t", ParamKind::multiline()), Value("one\ntwo"), "one"},
      {"code", settingNamed("t", ParamKind::code()), Value("  ls -l\t"), "ls -l"},
      {"number", settingNamed("n", ParamKind::number()), Value(5), "5"},
      {"fraction", settingNamed("n", ParamKind::number()), Value(2.5), "2.5"},
      {"timeout", settingNamed("timeout", ParamKind::number()), Value(30), ""},
      {"bool", settingNamed("b", ParamKind::boolean()), Value(true), ""},
      {"app", settingNamed("app", ParamKind::app()), Value("org.gnome.Terminal"), "Terminal"},
      {"file", settingNamed("path", ParamKind::file(), "in {}"), Value("~/Downloads"), "in ~/Downloads"},
      {"time", settingNamed("time", ParamKind::time(), "at {}"), Value("09:00"), "at 09:00"},
      {"weekdays", settingNamed("days", ParamKind::weekdays()), Value::list({1, 2, 7}), "Mon Sat Sun"},
      {"no weekday left", settingNamed("days", ParamKind::weekdays()), Value::list({0, 8, Value("x")}), ""},
      {"hotkey", settingNamed("hotkey", ParamKind::hotkey()), hotkey, "Ctrl+Space"},
      {"no hotkey", settingNamed("hotkey", ParamKind::hotkey()), Value(), "No shortcut set"},
      {"macro", settingNamed("macro", ParamKind::macro()), Value(named.id.string()), "Backup"},
      {"deleted macro", settingNamed("macro", ParamKind::macro()), Value(Uuid::random().string()), ""},
      {"lower-case macro id", settingNamed("macro", ParamKind::macro()), Value(text::lowercased(named.id.string())), ""},
      {"coordinates", settingNamed("place", ParamKind::coordinates()), Value("52.5,13.4"), "52.5,13.4"},
      {"variable name", settingNamed("name", ParamKind::variableName(), "set {}"), Value("count"), "set count"},
      {"payment account", settingNamed("account", ParamKind::paymentAccount()), Value("provider:stripe"), "provider:stripe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summary({{c.spec.key, c.value}}, {c.spec}, {named}), c.part) << c.what;
  }
}

TEST(Summary, AnEmptyAppShowsAPlaceholderThatBeginsWithAny) {
  // Neither a value nor a default is set, so the placeholder alone decides. "Any" is matched in
  // any case and as a mere beginning, which lets ANYTHING through.
  ParamSpec app = settingNamed("app", ParamKind::app());
  for (const auto& [placeholder, part] : std::vector<std::pair<std::string, std::string>>{
           {"Any app", "Any app"}, {"ANYTHING", "ANYTHING"}, {"Choose an app", ""}, {"", ""}}) {
    app.placeholder = placeholder;
    EXPECT_EQ(summary({}, {app}), part) << placeholder;
  }
}

TEST(Summary, ReferencesReadByNameBetweenTheirKindsMarks) {
  const ParamSpec title = settingNamed("title", ParamKind::text(), "say {}");
  // The bool beside the title gives no part, and no separator is left behind for it.
  EXPECT_EQ(summary({{"title", Value("hello {{trigger.title}}")}}, {title, settingNamed("sound", ParamKind::boolean())}),
            "say hello " + triggerOpen + "Title" + triggerClose);
  EXPECT_EQ(summary({{"title", Value("{{ask1.text}}!")}}, {title}), "say " + valueOpen + "ask1 › Text" + valueClose + "!");
  // A reference that matches no variable shows its token, between the trigger marks.
  EXPECT_EQ(summary({{"title", Value("{{nowhere.value}}")}}, {title}),
            "say " + triggerOpen + "nowhere.value" + triggerClose);
  // The value is stored under title while the setting's key is t. The setting is therefore unset,
  // and not even the words of its phrase appear.
  EXPECT_EQ(summary({{"title", Value("a {} b")}}, {settingNamed("t", ParamKind::text(), "{} and {}")}), "");
  // Every {} in the phrase is filled, and a phrase without one is shown as it stands, provided
  // there is a value.
  EXPECT_EQ(summary({{"t", Value("x")}}, {settingNamed("t", ParamKind::text(), "{} and {}")}), "x and x");
  EXPECT_EQ(summary({{"t", Value("x")}}, {settingNamed("t", ParamKind::text(), "always")}), "always");
}

TEST(Summary, TakesTheFirstNonEmptyLineAtEveryLineBreak) {
  const ParamSpec text = settingNamed("t", ParamKind::multiline());
  for (const char* const lineBreakText : {"\n", "\r\n", "\r", "\v", "\f", "\u0085", "\u2028", "\u2029"}) {
    // Two breaks in front give empty lines to skip. With "\r\n" it makes no difference whether it
    // counts as one break or two, since the lines between are empty either way.
    const std::string lineBreak = lineBreakText;
    EXPECT_EQ(summary({{"t", Value(lineBreak + lineBreak + "second" + lineBreak + "third")}}, {text}), "second");
    EXPECT_EQ(summary({{"t", Value("first" + lineBreak + "second")}}, {text}), "first");
  }
  // The line is chosen before it is trimmed: three spaces are not empty, so they are picked and
  // then trimmed to nothing.
  EXPECT_EQ(summary({{"t", Value("   \nsecond")}}, {text}), "") << "a line of spaces is the first line";
  EXPECT_EQ(summary({{"t", Value("\u00A0x\u2003")}}, {text}), "x") << "space separators are trimmed too";
}

TEST(Summary, ShowsAtMostThreePartsOfVisibleSettings) {
  std::vector<ParamSpec> specs{settingNamed("a", ParamKind::text()), settingNamed("b", ParamKind::text()), settingNamed("c", ParamKind::text()),
                               settingNamed("d", ParamKind::text())};
  const Value::Dict params{{"a", Value("1")}, {"b", Value("2")}, {"c", Value("3")}, {"d", Value("4")}};
  // The fourth part is dropped without any sign that there was more.
  EXPECT_EQ(summary(params, specs), "1  \u00B7  2  \u00B7  3");
  // No param is called mode, so the condition fails and b is hidden. Hidden settings are left out
  // before the limit applies, which lets d move up into third place.
  specs[1].onlyWhen = ParamSpec::OnlyWhen{.key = "mode", .values = {"on"}};
  EXPECT_EQ(summary(params, specs), "1  \u00B7  3  \u00B7  4") << "a hidden setting gives no part";
  specs[0].defaultValue = Value("default");
  EXPECT_EQ(summary({{"c", Value("3")}}, {specs[0], specs[2]}), "default  \u00B7  3") << "unset reads the default";
  EXPECT_EQ(summary({}, {}), "");
}

TEST(Summary, WeekdaysStartOnMondayAndSkipWhatIsNoDay) {
  struct Case {
    Value days;
    std::string shown;
  };
  // Day 1 is Sunday and 7 is Saturday, so 1 is shown last. Strings are read as numbers and
  // fractions cut off: 4.9 becomes 4, Wed, and 7.5 becomes 7, Sat. Values outside 1 to 7 are
  // skipped, repeated days stay, and a single value works like a list of one.
  for (const Case& c : {Case{Value::list({1, 2, 7}), "Mon Sat Sun"}, Case{Value::list({Value("3"), 4.9}), "Tue Wed"},
                        Case{Value::list({2, 2}), "Mon Mon"}, Case{Value::list({1e300, -1, 7.5}), "Sat"},
                        Case{Value::list({}), ""}, Case{Value("2"), "Mon"}}) {
    EXPECT_EQ(Summary::weekdays(c.days), c.shown) << c.days.jsonString();
  }
}

TEST(Summary, StyledRunsAndPlainTextDropTheMarks) {
  using Run = Summary::Run;
  const std::string line = "say " + triggerOpen + "Title" + triggerClose + " and " + valueOpen + "Text" + valueClose;
  // Each marked run gets a no-break space on both sides in place of its marks; the text around it
  // is unchanged.
  EXPECT_EQ(Summary::styled(line), (std::vector<Run>{{"say ", std::nullopt},
                                                     {"\u00A0Title\u00A0", Summary::Tint::trigger},
                                                     {" and ", std::nullopt},
                                                     {"\u00A0Text\u00A0", Summary::Tint::value}}));
  // An opening mark without its close starts no run: the mark is dropped and the text joins the
  // run before it.
  EXPECT_EQ(Summary::styled("a" + valueOpen + "open only"), (std::vector<Run>{{"aopen only", std::nullopt}}));
  EXPECT_EQ(Summary::styled(valueOpen + "x" + triggerClose + "y" + valueClose),
            (std::vector<Run>{{"\u00A0x" + triggerClose + "y\u00A0", Summary::Tint::value}}))
      << "the other pair's close doesn't end a run";
  // The plain form adds no padding, so the words keep only the spaces of the line itself.
  EXPECT_EQ(Summary::plain(line), "say Title and Text");
  // U+E004 follows directly after the four marks and must survive, as must letters of more than
  // one byte.
  EXPECT_EQ(Summary::plain("caf\u00E9 \uE004"), "caf\u00E9 \uE004") << "only the four marks go";
}

TEST(Summary, EveryCatalogueItemSummarisesItsDefaults) {
  // Only the descriptors are read below and no item is run, so default services are enough.
  const Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  const auto check = [&](const std::string& type, const std::vector<ParamSpec>& specs) {
    const std::string line = summary({}, specs);
    const std::string plain = Summary::plain(line);
    // The separator U+00B7 is two bytes in UTF-8 and ends in B7, so counting that byte counts
    // separators. Three parts have at most two of them.
    EXPECT_LE(std::count(plain.begin(), plain.end(), '\xB7'), 2) << type;
    // A second pass must change nothing, which shows that no mark was left by the first.
    EXPECT_EQ(Summary::plain(plain), plain) << type;
  };
  for (const auto& action : registry.actions()) check(action.descriptor.type, action.descriptor.params);
  for (const auto& trigger : registry.triggers()) check(trigger.descriptor.type, trigger.descriptor.params);
  for (const auto& condition : registry.conditions()) check(condition.descriptor.type, condition.descriptor.params);
}

}  // namespace
}  // namespace brindlet
