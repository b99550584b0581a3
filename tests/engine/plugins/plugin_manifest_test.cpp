// Loading, checking, reducing and writing plugin manifests.
#include "plugins/plugin_manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/json.h"

namespace brindlet {
namespace {

using ::testing::ElementsAre;

// Loads manifests from JSON text and checks the defaults, the problem sentences, the removal of
// actions that run code, and the JSON written back. Loading fails in two ways: a document that
// doesn't decode gives one problem with the path to it, while one that decodes is checked by every
// rule and gives a list. problemsOf serves both by catching Invalid and returning its problems, so
// an empty list means that the manifest loaded.
std::vector<std::string> problemsOf(const std::string& json) {
  try {
    PluginManifest::load(json);
  } catch (const PluginManifest::Invalid& invalid) {
    return invalid.problems();
  }
  return {};
}

// A missing name falls back to the id or key, and a null name on the action counts as missing. The
// "defaultValue" member of the first parameter is not a known one and is ignored without a
// problem.
TEST(PluginManifest, MissingMembersTakeTheirDefaults) {
  const PluginManifest m = PluginManifest::load(
      R"({"id":"backup","events":[{"key":"finished"}],"actions":[{"key":"go","name":null,
          "params":[{"key":"p","defaultValue":3},{"key":"q","default":null},
                    {"key":"r","default":[1,"a",null]},
                    {"key":"c","kind":"choice","choices":[{"value":"x"}]}],
          "outputs":[{"key":"o","values":[]},{"key":"n"}]}]})");
  EXPECT_EQ(m.format, 1);
  EXPECT_EQ(m.name, "backup");
  EXPECT_EQ(m.icon, "puzzlepiece.extension");
  EXPECT_EQ(m.bundleID, std::nullopt);
  EXPECT_TRUE(m.iconApps.empty());
  ASSERT_EQ(m.events.size(), 1u);
  EXPECT_EQ(m.events[0], (PluginManifest::Event{.key = "finished", .name = "finished"}));
  const PluginManifest::Action& go = m.actions.at(0);
  EXPECT_EQ(go.name, "go");
  EXPECT_EQ(go.timeout, 10.0);
  EXPECT_FALSE(go.runsCode());
  EXPECT_EQ(go.params[0].kind, "text");
  EXPECT_EQ(go.params[0].defaultValue, std::nullopt) << "the member is \"default\"";
  // A null default is the same as no default, but a null inside a list default is kept as an empty
  // Value.
  EXPECT_EQ(go.params[1].defaultValue, std::nullopt);
  EXPECT_EQ(go.params[2].defaultValue, Value(Value::List{Value(1), Value("a"), Value()}));
  EXPECT_FALSE(go.params[0].required);
  // A choice without a label takes its value as the label, so "x" gives the pair x and x.
  EXPECT_EQ(go.params[3].choices, (std::vector<PluginManifest::ChoiceSpec>{{"x", "x"}}));
  // An empty list of values is kept apart from a missing one, so the two must not be merged.
  EXPECT_EQ(go.outputs[0].values, std::vector<std::string>{});
  EXPECT_EQ(go.outputs[1].values, std::nullopt);
}

// Decoding stops at the first failure. The path joins member names and array positions with dots,
// so the second action's key is actions.Index 1.key, and it is empty when the document itself is
// of the wrong kind. A null id is a wrong kind, not a missing member. Format is looked at before
// id: a bad format is reported even where id is absent.
TEST(PluginManifest, ADocumentThatDoesNotDecodeGivesItsFirstFailureWithItsPath) {
  const struct {
    const char* json;
    const char* problem;
  } cases[] = {
      {"", "Not valid JSON"},
      {"{\"id\":", "Not valid JSON"},
      {"[1]", "\u201C\u201D has the wrong kind of value"},
      {"{}", "\u201Cid\u201D is missing"},
      {R"({"id":null})", "\u201Cid\u201D has the wrong kind of value"},
      {R"({"id":7})", "\u201Cid\u201D has the wrong kind of value"},
      {R"({"format":"1"})", "\u201Cformat\u201D has the wrong kind of value"},
      {R"({"format":1.5,"id":"a"})", "\u201Cformat\u201D has the wrong kind of value"},
      {R"({"id":"a","events":[{}]})", "\u201Cevents.Index 0.key\u201D is missing"},
      {R"({"id":"a","actions":[{"key":"a"},{"key":1}]})",
       "\u201Cactions.Index 1.key\u201D has the wrong kind of value"},
      {R"({"id":"a","actions":[{"key":"a","timeout":"5"}]})",
       "\u201Cactions.Index 0.timeout\u201D has the wrong kind of value"},
      {R"({"id":"a","iconApps":["x",null]})", "\u201CiconApps.Index 1\u201D has the wrong kind of value"},
      {R"({"id":"a","actions":[{"key":"a","params":[{"key":"p","choices":[{"label":"L"}]}]}]})",
       "\u201Cactions.Index 0.params.Index 0.choices.Index 0.value\u201D is missing"},
      {R"({"id":"a","actions":[{"key":"a","params":[{"key":"p","required":"yes"}]}]})",
       "\u201Cactions.Index 0.params.Index 0.required\u201D has the wrong kind of value"},
      {R"({"id":"a","events":"none"})", "\u201Cevents\u201D has the wrong kind of value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_THAT(problemsOf(c.json), ElementsAre(c.problem));
  }
  // A whole-number format written with a point is a whole number.
  EXPECT_EQ(PluginManifest::load(R"({"format":1.0,"id":"a","events":[{"key":"e"}]})").format, 1);
}

TEST(PluginManifest, ValidationListsEveryProblemInTheOrderOfTheChecks) {
  // Every member here has a kind that decodes, so the checks run over the whole document. The raw
  // string leaves \t and \n to the JSON parser, which makes the name only white space and puts a
  // real line break in one iconApps entry.
  const std::string json = R"({
    "format": 2, "id": "9lives", "name": " \t ",
    "events": [{"key": "same", "outputs": [{"key": "o"}, {"key": "o"}]}],
    "actions": [
      {"key": "same", "params": [{"key": "a-b"}, {"key": "_ok"}, {"key": "c", "kind": "choice"},
                                 {"key": "d", "kind": "Choice"}],
       "outputs": [{"key": "x"}, {"key": "x"}, {"key": "x"}], "timeout": 0,
       "command": [], "open": "not a link"}
    ],
    "iconApps": ["", "has space", "line\nbreak", "a/b", "nodots"]
  })";
  // Events and actions share one set of keys, so "same" clashes across them. Each repeat is
  // reported, so three outputs named x give two lines. An empty command still counts beside open,
  // which gives two problems. The kind "Choice" with a capital is not taken for a choice, and _ok
  // and nodots pass.
  EXPECT_THAT(
      problemsOf(json),
      ElementsAre("It needs a newer version of Brindlet (plugin protocol 2; this is 1)",
                  "id \u201C9lives\u201D must start with a letter and use only letters, numbers, - and _",
                  "name is empty",
                  "event/action key \u201Csame\u201D is used twice",
                  "same output key \u201Co\u201D is used twice",
                  "same parameter key \u201Ca-b\u201D must use only letters, numbers and _",
                  "same output key \u201Cx\u201D is used twice",
                  "same output key \u201Cx\u201D is used twice",
                  "same timeout must be between 0 and 3600 seconds",
                  "same command is empty",
                  "same can have only one of command, open and applescript",
                  "same open must be a URL such as myapp://run?x={{x}}",
                  "same parameter \u201Cc\u201D is a choice with no choices",
                  "iconApps entry \u201C\u201D must be an app's ID, such as com.example.app",
                  "iconApps entry \u201Chas space\u201D must be an app's ID, such as com.example.app",
                  "iconApps entry \u201Cline\nbreak\u201D must be an app's ID, such as com.example.app",
                  "iconApps entry \u201Ca/b\u201D must be an app's ID, such as com.example.app"));
  // Format 0 gives no problem of its own; just a newer format is refused here.
  EXPECT_THAT(problemsOf(R"({"id":"-x","format":0})"),
              ElementsAre("id \u201C-x\u201D must start with a letter and use only letters, numbers, - and _",
                          "it declares no events or actions"));
}

TEST(PluginManifest, SmallerRulesAtTheirEdges) {
  // Wraps the members in a manifest that is otherwise valid, so a problem can come only from them.
  const auto action = [](const std::string& members) {
    return problemsOf(R"({"id":"p","actions":[{"key":"a",)" + members + "}]}");
  };
  // A timeout of 3600 is allowed while 3600.5 is not, and 0 itself is refused in the test above. A
  // command of one empty word is not an empty command, a link may hold a space or placeholders,
  // and a parameter key may use accented letters.
  for (const char* ok : {R"("timeout":0.5)", R"("timeout":3600)", R"("open":"myapp://x?v={{v}}&w={{w}}")",
                         R"("open":"https://example.com/a b")", R"("command":[""])",
                         R"("params":[{"key":"\u00E9t\u00E9"}])"}) {
    EXPECT_THAT(action(ok), ElementsAre()) << ok;
  }
  for (const char* bad : {R"("timeout":3600.5)", R"("timeout":-1)", R"("open":"/bare/path")",
                          R"("open":"word")", R"("open":"")"}) {
    EXPECT_EQ(action(bad).size(), 1u) << bad;
  }
}

TEST(PluginManifest, ValidIDs) {
  // 64 characters is the longest id, and the same text with one more letter is refused below.
  const std::string longest(64, 'a');
  for (const std::string& id : {std::string("a"), std::string("My-tool_2"), longest}) {
    EXPECT_TRUE(PluginManifest::isValidID(id)) << id;
  }
  // An underscore or hyphen may stand inside an id but not first. Accented letters are refused
  // here, although parameter keys accept them.
  for (const std::string& id : {std::string(""), std::string("1a"), std::string("-a"), std::string("_a"),
                                std::string("a.b"), std::string("a b"), std::string("\u00E9t\u00E9"),
                                longest + "a"}) {
    EXPECT_FALSE(PluginManifest::isValidID(id)) << id;
  }
}

TEST(PluginManifest, WithoutCommandsKeepsLinksAndRequests) {
  // Actions with a command or an applescript are dropped. The link stays, and so does "ask", which
  // names no way to run.
  const PluginManifest m = PluginManifest::load(R"({"id":"p","actions":[
      {"key":"cmd","command":["/bin/true"]}, {"key":"link","open":"x://y"},
      {"key":"script","applescript":"beep"}, {"key":"ask"}]})");
  std::vector<std::string> kept;
  for (const auto& action : m.withoutCommands().actions) kept.push_back(action.key);
  EXPECT_THAT(kept, ElementsAre("link", "ask"));
  const PluginManifest plain = m.withoutCommands();
  // Applying it a second time changes nothing.
  EXPECT_EQ(plain.withoutCommands(), plain);

  // Loading refuses an action with both open and applescript, so the pair is built by hand. An
  // open link beside it must not hide that the action runs code.
  PluginManifest both = plain;
  both.actions[0].applescript = "beep";
  EXPECT_TRUE(both.actions[0].runsCode()) << "open and applescript together";
}

TEST(PluginManifest, WritesWhatReadsBackEqual) {
  PluginManifest m = PluginManifest::load(R"({"id":"p","bundleID":"org.example.P","iconApps":["a.b"],
      "events":[{"key":"e","icon":"star","outputs":[{"key":"o","sample":"1","values":["a"]}]}],
      "actions":[{"key":"a","timeout":2.5,"command":["/bin/echo","{{x}}"],
                  "params":[{"key":"x","default":{"k":true},"required":true}]}]})");
  // The bundle path is not part of the written JSON. It is set by hand here and copied to the
  // manifest read back, since the comparison would otherwise fail on it.
  m.bundlePath = "/opt/P";
  const std::string written = json::write(m.json());
  EXPECT_EQ(written.find("bundlePath"), std::string::npos);
  PluginManifest again = PluginManifest::load(written);
  again.bundlePath = m.bundlePath;
  EXPECT_EQ(again, m);
  // Defaults are written out, such as the name taken from the key and the empty lists, while
  // optional members without a value, such as bundleID, are left out.
  EXPECT_EQ(json::write(PluginManifest::load(R"({"id":"p","events":[{"key":"e"}]})").json()),
            R"({"actions":[],"events":[{"key":"e","name":"e","outputs":[],"summary":""}],)"
            R"("format":1,"icon":"puzzlepiece.extension","iconApps":[],"id":"p","name":"p"})");
}

TEST(PluginManifest, InvalidJoinsItsProblems) {
  EXPECT_STREQ(PluginManifest::Invalid({"a", "b"}).what(), "a; b");
}

}  // namespace
}  // namespace brindlet
