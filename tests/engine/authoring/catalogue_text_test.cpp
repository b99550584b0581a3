// The texts agents learn the catalogue from: the index and the details of one type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/standard_registry.h"
#include "authoring/catalogue_text.h"
#include <limits>
#include "text/text.h"

namespace brindlet {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The type doubles as the prefix of step names, which is why the details of "branch" suggest
// "branch1".
ActionDescriptor action(std::string type, std::string category) {
  return {.type = type, .name = "Do " + type, .summary = "Does " + type, .category = category,
          .namePrefix = type};
}

// "power" is a trigger, a condition and an action at once.
Registry sampleRegistry() {
  // The order of the add calls matters to the tests: triggers, and actions within one category,
  // are expected in the order they were added.
  Registry registry;
  // The output "source" has the same key as the setting and no values of its own. Its details are
  // expected to take the values from the setting's choices, without "any", while "level" lists its
  // own fixed ones.
  registry.add(TriggerDefinition{.descriptor = {
                                     .type = "power",
                                     .name = "Power",
                                     .summary = "When the power source changes",
                                     .params = {{.key = "source",
                                                 .label = "Source",
                                                 .kind = ParamKind::choice({{"any", "Any"},
                                                                            {"battery", "Battery"},
                                                                            {"ac", "Power adapter"}}),
                                                 .defaultValue = "any"}},
                                     .outputs = {{.key = "source", .label = "Source"},
                                                 {.key = "level",
                                                  .label = "Level",
                                                  .sample = "80",
                                                  .values = OutputValues::fixed({{"low", "Low"}, {"full", "Full"}})}},
                                 }});
  // Provides an output called "name", a key that triggers otherwise have listed as always there,
  // to show that it isn't listed twice.
  registry.add(TriggerDefinition{.descriptor = {.type = "named", .name = "Named", .summary = "S",
                                                .outputs = {{.key = "name", .label = "Its name"}}}});
  registry.add(ConditionDefinition{.descriptor = {.type = "power", .name = "On Power", .summary = "Holds on power"}});
  registry.add(ActionDefinition{.descriptor = action("power", "System")});
  // Sets both flags, so the details have to mention "children" and "elseChildren". Its output
  // takes its values from a list named "items" instead of a fixed set.
  ActionDescriptor branch = action("branch", "Flow");
  branch.hasChildren = branch.hasElse = true;
  branch.outputs = {{.key = "item", .label = "Item", .values = OutputValues::listIn("items")}};
  registry.add(ActionDefinition{.descriptor = branch});
  // The empty category puts this action directly under the Actions heading, ahead of the headings
  // of the categories.
  registry.add(ActionDefinition{.descriptor = action("loose", "")});
  registry.add(ActionDefinition{.descriptor = action("later", "System")});
  return registry;
}

TEST(CatalogueIndex, ListsTriggersConditionsAndActionsByCategory) {
  // The guide is taken from the code, so this pins only the list after it. Flow is expected before
  // System although a System action was added first, so categories don't follow the order of
  // adding. Within System they do: "power" stays before "later".
  const std::string expected = Authoring::guide() +
                               "\n"
                               "\n"
                               "# What a macro can be built from\n"
                               "\n"
                               "Ask for the details of any of these by its type before using it.\n"
                               "\n"
                               "## Triggers\n"
                               "\n"
                               "- `power`: Power. When the power source changes\n"
                               "- `named`: Named. S\n"
                               "\n"
                               "## Conditions\n"
                               "\n"
                               "- `power`: On Power. Holds on power\n"
                               "\n"
                               "## Actions\n"
                               "\n"
                               "- `loose`: Do loose. Does loose\n"
                               "\n"
                               "### Flow\n"
                               "\n"
                               "- `branch`: Do branch. Does branch. Contains steps.\n"
                               "\n"
                               "### System\n"
                               "\n"
                               "- `power`: Do power. Does power\n"
                               "- `later`: Do later. Does later\n";
  EXPECT_EQ(Authoring::index(sampleRegistry()), expected);
}

TEST(CatalogueIndex, KeepsTheConditionsHeadingWithoutConditions) {
  Registry registry;
  registry.add(ActionDefinition{.descriptor = action("a", "")});
  // An empty section keeps its heading, and the blank line meant for its entries leaves two in a
  // row before the next heading.
  EXPECT_THAT(Authoring::index(registry), HasSubstr("## Conditions\n\n\n## Actions\n\n- `a`"));
}

TEST(CatalogueGuide, IsHardWrappedMarkdownWithItsHeadings) {
  const std::string& guide = Authoring::guide();
  EXPECT_THAT(guide, StartsWith("# Writing a Brindlet macro\n\nA macro is one JSON object:"));
  EXPECT_FALSE(guide.ends_with("\n"));
  // Each search starts where the last heading was found, so the headings must also come in this
  // order.
  std::size_t at = 0;
  for (const char* heading : {"## Using values", "## Comparing", "## Kinds of setting", "## How to work"}) {
    const std::size_t found = guide.find(std::string("\n") + heading + "\n", at);
    // Has to stop the test here: npos + 1 wraps round to 0, and the next search would start again
    // from the top.
    ASSERT_NE(found, std::string::npos) << heading;
    at = found + 1;
  }
  // The limit holds for every line of the guide, in characters as characterCount gives them.
  for (std::string_view line : text::splitLines(guide)) {
    EXPECT_LE(text::characterCount(line), 106u) << line;
  }
}

TEST(CatalogueDetails, KindPrefixesNarrowTheLookup) {
  const Registry registry = sampleRegistry();
  // Gives an empty list both for an unknown type and for a text without headings. The lookups that
  // should fail are therefore compared with nullopt directly below.
  auto headings = [&](std::string type) {
    std::vector<std::string> found;
    const auto text = Authoring::details(type, registry, {});
    if (!text) return found;
    for (std::string_view line : text::splitLines(*text)) {
      if (line.starts_with("## ")) found.emplace_back(line);
    }
    return found;
  };
  using Headings = std::vector<std::string>;
  // Without a prefix the type is looked up in all three kinds, and the sections come as trigger,
  // condition, action.
  EXPECT_EQ(headings("power"), (Headings{"## Trigger `power`: Power", "## Condition `power`: On Power",
                                         "## Action `power`: Do power"}));
  EXPECT_EQ(headings("trigger:power"), (Headings{"## Trigger `power`: Power"}));
  EXPECT_EQ(headings("condition:power"), (Headings{"## Condition `power`: On Power"}));
  // A prefix with no type after it finds nothing, rather than every action.
  EXPECT_EQ(Authoring::details("action:", registry, {}), std::nullopt);
  EXPECT_EQ(Authoring::details("nothing", registry, {}), std::nullopt);
  // "loose" exists, but only as an action: the prefix narrows the lookup and doesn't fall back to
  // the other kinds.
  EXPECT_EQ(Authoring::details("trigger:loose", registry, {}), std::nullopt);
}

TEST(CatalogueDetails, WholeSections) {
  const Registry registry = sampleRegistry();
  // Of the three choices only "ac" shows its label, since "Any" and "Battery" differ from their
  // values in capitals alone. "any" is missing from the values of {{trigger.source}}, because it
  // stands for no particular source.
  EXPECT_EQ(Authoring::details("trigger:power", registry, {}),
            "## Trigger `power`: Power\n"
            "When the power source changes\n"
            "\n"
            "Settings (in \"params\"):\n"
            "  - \"source\" (choice: \"any\", \"battery\", \"ac\" (Power adapter), default \"any\"): Source.\n"
            "\n"
            "Provides:\n"
            "  - {{trigger.source}}: Source. One of: \"battery\", \"ac\" (only the one chosen in "
            "\"source\", unless that's \"any\")\n"
            "  - {{trigger.level}}: Level, for example \"80\". One of: \"low\", \"full\"\n"
            "  - {{trigger.name}}, {{trigger.firedAt}}: always there\n");
  // The trigger provides its own "name", so only "firedAt" is left on the line of what is always
  // there.
  EXPECT_EQ(Authoring::details("named", registry, {}),
            "## Trigger `named`: Named\nS\n\nSettings (in \"params\"):\n  (no settings)\n\nProvides:\n"
            "  - {{trigger.name}}: Its name\n  - {{trigger.firedAt}}: always there\n");
  // A condition's text ends after its settings: unlike a trigger or an action, it has no section
  // for outputs.
  EXPECT_EQ(Authoring::details("condition:power", registry, {}),
            "## Condition `power`: On Power\nHolds on power\n\nSettings (in \"params\"):\n"
            "  (no settings)\n");
  EXPECT_EQ(Authoring::details("branch", registry, {}),
            "## Action `branch`: Do branch\n"
            "Does branch\n"
            "\n"
            "Settings (in \"params\"):\n"
            "  (no settings)\n"
            "\n"
            "Contains steps, in \"children\". Steps for when it doesn't hold go in \"elseChildren\".\n"
            "\n"
            "Produces:\n"
            "  - {{<step name>.item}}: Item. It's exactly one of the items in \"items\", so compare it "
            "to one of those with \"equals\"\n"
            "  - Suggested step name: \"branch1\"\n");
  // An action without outputs still gets its "Produces" section, with "(nothing)" and a suggested
  // step name.
  EXPECT_EQ(Authoring::details("action:later", registry, {}),
            "## Action `later`: Do later\nDoes later\n\nSettings (in \"params\"):\n  (no settings)\n\n"
            "Produces:\n  (nothing)\n  - Suggested step name: \"later1\"\n");
}

TEST(CatalogueDetails, SettingLines) {
  struct Case {
    ParamSpec spec;
    std::string line;
  };
  // Calendars are listed but empty, and networks aren't listed at all. Both cases should add no
  // "On this computer now" to their lines.
  const Authoring::Facts facts{.paymentAccounts = {"Shop", "Club"},
                               .devices = {{DeviceKind::drive, {"Backup", "Photos"}},
                                           {DeviceKind::calendar, {}}},
                               .macros = {{"0A", "Morning"}, {"0B", "Night"}}};
  // Defaults appear as JSON, but blank text, an empty list and null are left out. A placeholder
  // becomes an example only where it reads like one: "Hello there" does, while "Any text", "None
  // yet" and "Choose a place" add nothing, and "Optional note" shrinks to "Optional." Help text
  // gets a full stop if it lacks one.
  for (const Case& c : std::vector<Case>{
           {{.key = "n", .label = "Count", .kind = ParamKind::number(), .defaultValue = 0,
             .placeholder = "12", .required = true},
            R"(  - "n" (number, required, default 0): Count.)"},
           {{.key = "b", .label = "On", .kind = ParamKind::boolean(), .defaultValue = false,
             .help = "Turns it on"},
            R"(  - "b" (true/false, default false): On. Turns it on.)"},
           {{.key = "t", .label = "Text", .kind = ParamKind::text(), .defaultValue = " \n",
             .placeholder = "Hello there", .help = "Said aloud."},
            R"(  - "t" (text): Text. Said aloud. For example: Hello there)"},
           {{.key = "t", .label = "Text", .kind = ParamKind::text(), .placeholder = "Any text"},
            R"(  - "t" (text): Text.)"},
           {{.key = "t", .label = "Text", .kind = ParamKind::number(), .placeholder = "Optional note"},
            R"(  - "t" (number): Text. Optional.)"},
           {{.key = "f", .label = "Folder", .kind = ParamKind::file(), .defaultValue = "~/Downloads"},
            R"(  - "f" (file, default "~\/Downloads"): Folder.)"},
           {{.key = "l", .label = "List", .kind = ParamKind::multiline(), .defaultValue = Value::List{}},
            R"(  - "l" (text, may be several lines): List.)"},
           {{.key = "x", .label = "X", .kind = ParamKind::code(), .defaultValue = nullptr,
             .onlyWhen = ParamSpec::OnlyWhen{.key = "mode", .values = {"a", "b"}}},
            R"(  - "x" (text: a script or code): X. Only applies when "mode" is "a" or "b".)"},
           {{.key = "d", .label = "Drive", .kind = ParamKind::device(DeviceKind::drive)},
            R"(  - "d" (text: the name of a drive, or part of one, or empty for any): Drive. On this computer now: "Backup", "Photos".)"},
           {{.key = "c", .label = "Calendar", .kind = ParamKind::device(DeviceKind::calendar)},
            R"(  - "c" (text: the name of a calendar, or part of one, or empty for any): Calendar.)"},
           {{.key = "w", .label = "Wi-Fi", .kind = ParamKind::device(DeviceKind::wifiNetwork)},
            R"(  - "w" (text: the name of a network, or part of one, or empty for any): Wi-Fi.)"},
           {{.key = "m", .label = "Macro", .kind = ParamKind::macro()},
            R"(  - "m" (macro): Macro. The person's macros: "0A" (Morning), "0B" (Night).)"},
           {{.key = "p", .label = "From", .kind = ParamKind::paymentAccount(), .placeholder = "Any account"},
            R"(  - "p" (text: the name of a connected payment account; or "provider:<provider>" for every account with one provider (stripe, paddle, polar, creem, dodo); or empty for any): From. Connected now: "Shop", "Club".)"},
           {{.key = "at", .label = "Where", .kind = ParamKind::coordinates(), .placeholder = "Choose a place"},
            R"(  - "at" (text: "latitude, longitude"): Where.)"},
           {{.key = "v", .label = "Name", .kind = ParamKind::variableName(), .placeholder = "None yet"},
            R"(  - "v" (text: a variable's name, letters and digits): Name.)"},
       }) {
    SCOPED_TRACE(c.line);
    Registry registry;
    // A condition gives the shortest text around the setting. The summary has to be there and fit
    // on one line, since the check below counts lines.
    registry.add(ConditionDefinition{.descriptor = {.type = "c", .name = "C", .summary = "S", .params = {c.spec}}});
    const auto text = Authoring::details("c", registry, facts);
    ASSERT_TRUE(text);
    EXPECT_EQ(text::splitLines(*text)[4], c.line);
  }
}

TEST(CatalogueDetails, FactsWithoutMacrosAddNoList) {
  Registry registry;
  registry.add(ConditionDefinition{
      .descriptor = {.type = "c", .params = {{.key = "m", .label = "M", .kind = ParamKind::macro()}}}});
  // The line break in the expected text matters: it shows that nothing follows the label when no
  // macros are known.
  EXPECT_THAT(*Authoring::details("c", registry, {}), HasSubstr("  - \"m\" (macro): M.\n"));
}

TEST(CatalogueDetails, ThePaymentTriggerNamesItsEventCodes) {
  // Uses the real built-in catalogue, so a change to the payment trigger's event codes shows up
  // here.
  const auto text = Authoring::details("payment", Builtins::standardRegistry(), {});
  ASSERT_TRUE(text);
  // The codes come from the choices of the setting "event", again without "any".
  EXPECT_THAT(*text, HasSubstr(
                         "\n  - {{trigger.event}}: What happened, as a code (payment). One of: \"payment\", "
                         "\"paymentFailed\", \"refund\", \"dispute\", \"subscriptionStarted\", "
                         "\"subscriptionRenewed\", \"subscriptionCanceled\", \"payout\" (only the one "
                         "chosen in \"event\", unless that's \"any\")\n"));
  EXPECT_THAT(*text, HasSubstr("\n  - \"event\" (choice: \"any\" (Anything), \"payment\" (Payment received),"));
}

TEST(CatalogueWords, ChoicesShowLabelsThatSayMoreThanTheValue) {
  // "Any" and "AC" repeat their values in other capitals and are dropped. "Direct current"
  // explains "dc" and stays.
  EXPECT_EQ(Authoring::word(ParamKind::choice({{"any", "Any"}, {"ac", "AC"}, {"dc", "Direct current"}})),
            R"(choice: "any", "ac", "dc" (Direct current))");
}

TEST(CatalogueFormatting, JsonAndLists) {
  // Slashes are escaped, as in the "~\/Downloads" default above. A whole double loses its
  // fraction, and infinity, which JSON can't express, becomes null.
  EXPECT_EQ(Authoring::json(Value("a/b")), R"("a\/b")");
  EXPECT_EQ(Authoring::json(Value(5.0)), "5");
  EXPECT_EQ(Authoring::json(Value(2.5)), "2.5");
  EXPECT_EQ(Authoring::json(Value(std::numeric_limits<double>::infinity())), "null");
  // The list is sorted, with capitals ahead of small letters: "C" comes before "a".
  EXPECT_EQ(Authoring::list({"b", "a", "C"}), R"("C", "a", "b")");
  EXPECT_EQ(Authoring::list({}), "");
}

TEST(CatalogueFacts, MacroNamesDoNotCount) {
  const Authoring::Facts a{.macros = {{"1", "One"}}};
  const Authoring::Facts b{.macros = {{"1", "Uno"}}};
  const Authoring::Facts c{.macros = {{"2", "One"}}};
  // The macros of a and b share the id "1" and differ only in name, so the facts count as equal.
  // Another id or another payment account makes them differ.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, (Authoring::Facts{.paymentAccounts = {"x"}, .macros = {{"1", "One"}}}));
}

}  // namespace
}  // namespace brindlet
