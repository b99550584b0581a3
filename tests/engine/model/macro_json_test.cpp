// Reading and writing the macro document's JSON form.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "model/json.h"
#include "base/brindlet_error.h"
#include "model/macro.h"
#include "model/macro_index.h"

namespace brindlet {
namespace {

// The only two texts a failed reading may give in the table of bad documents. A required key that
// is absent or null gives this one; a value of the wrong type, an unknown raw text, a malformed id
// or broken JSON gives the other.
const std::string missing = "The data couldn't be read because it is missing.";
const std::string wrongFormat = "The data couldn't be read because it isn't in the correct format.";

// Gives the error's description, or a marker that equals neither expected text, so a document that
// reads when it should fail shows up as a mismatch. Only BrindletError is caught; another
// exception type escapes and fails the test itself.
std::string readFailure(std::string_view json) {
  try {
    Macro::fromJson(json);
  } catch (const BrindletError& error) {
    return error.description();
  }
  return "(read)";
}

// Lists the keys in the dictionary's own iteration order. The expected lists are alphabetical, so
// the comparisons check that order along with the set of keys. The value must hold a dictionary,
// as the payload pointer is dereferenced unchecked.
std::vector<std::string> keysOf(const Value& value) {
  std::vector<std::string> keys;
  for (const auto& [key, _] : *value.dictPayload()) keys.push_back(key);
  return keys;
}

// Pins the defaults that the other tests build on. The two optional fields, snoozedUntil and
// origin, are unset here and so leave no key behind, which is why fifteen keys are written and not
// seventeen.
TEST(MacroJson, EmptyObjectReadsAsTheDefaultsAndWritesFifteenKeys) {
  Macro macro = Macro::fromJson("{}");
  Macro other = Macro::fromJson("{}");
  EXPECT_NE(macro.id, other.id) << "a missing id is a new random one";
  EXPECT_EQ(macro.name, "Untitled");
  EXPECT_EQ(macro.icon, "");
  EXPECT_EQ(macro.color, "");
  EXPECT_EQ(macro.folder, "");
  EXPECT_TRUE(macro.isEnabled);
  EXPECT_TRUE(macro.showInMenuBar);
  EXPECT_EQ(macro.concurrency, ConcurrencyPolicy::drop);
  EXPECT_TRUE(macro.inputs.empty() && macro.triggers.empty() && macro.conditions.empty() &&
              macro.actions.empty());
  EXPECT_FALSE(macro.isPinned);
  EXPECT_FALSE(macro.snoozedUntil);
  EXPECT_FALSE(macro.allowsLinks);
  EXPECT_FALSE(macro.allowsAgents);
  EXPECT_FALSE(macro.origin);

  Value written = json::parse(macro.toJson());
  EXPECT_EQ(keysOf(written),
            (std::vector<std::string>{"actions", "allowsAgents", "allowsLinks", "color", "concurrency",
                                      "conditions", "folder", "icon", "id", "inputs", "isEnabled", "isPinned",
                                      "name", "showInMenuBar", "triggers"}));
  // Compares the values as well as the keys. The id is taken from the macro because it is random
  // on each reading; everything else is a fixed default, with the concurrency stored as its raw
  // text.
  Value expected = Value::dict({{"actions", Value::List{}},
                                {"allowsAgents", false},
                                {"allowsLinks", false},
                                {"color", ""},
                                {"concurrency", "drop"},
                                {"conditions", Value::List{}},
                                {"folder", ""},
                                {"icon", ""},
                                {"id", macro.id.string()},
                                {"inputs", Value::List{}},
                                {"isEnabled", true},
                                {"isPinned", false},
                                {"name", "Untitled"},
                                {"showInMenuBar", true},
                                {"triggers", Value::List{}}});
  EXPECT_EQ(written, expected);
}

// Each record is given just the one key it can't do without: a type for a step, trigger or
// condition, a name for an input. Writing must still produce the full set of keys with defaults
// filled in, unlike the macro's own optional fields, which are left out when unset.
TEST(MacroJson, RecordsWriteEveryKey) {
  Macro macro = Macro::fromJson(R"({"actions":[{"type":"shell"}],"triggers":[{"type":"ping"}],
      "conditions":[{"type":"flag"}],"inputs":[{"name":"who"}]})");
  Value written = macro.toValue();
  const Value& step = (*written.find("actions")->listPayload())[0];
  EXPECT_EQ(keysOf(step), (std::vector<std::string>{"children", "continueOnError", "elseChildren", "id",
                                                    "isEnabled", "label", "name", "params", "type"}));
  EXPECT_EQ(*step.find("name"), Value("shell")) << "a missing name is the type";
  EXPECT_EQ(*step.find("params"), Value(Value::Dict{}));
  EXPECT_EQ(*step.find("label"), Value(""));
  EXPECT_EQ(keysOf((*written.find("triggers")->listPayload())[0]),
            (std::vector<std::string>{"id", "params", "type"}));
  EXPECT_EQ(keysOf((*written.find("conditions")->listPayload())[0]),
            (std::vector<std::string>{"id", "negate", "params", "type"}));
  const Value& input = (*written.find("inputs")->listPayload())[0];
  EXPECT_EQ(keysOf(input), (std::vector<std::string>{"defaultValue", "id", "name"}));
  EXPECT_EQ(*input.find("defaultValue"), Value(""));
}

// Documents that read, each with what must hold afterwards.
TEST(MacroJson, LenientReading) {
  // One of the checks below captures this by reference, so the table has to be used within this
  // test body, as the loop at the end does.
  const Uuid lowerId = *Uuid::parse("0a1b2c3d-4e5f-4a7b-8c9d-0e1f2a3b4c5d");
  struct Case {
    const char* json;
    std::function<void(const Macro&)> check;
  };
  // The checks run through four rules: null counts as an absent key, unknown keys are passed over
  // at any level, omitted fields take their defaults, and free-form values keep their exact
  // content.
  const Case cases[] = {
      {R"({"concurrency":null})", [](const Macro& m) { EXPECT_EQ(m.concurrency, ConcurrencyPolicy::drop); }},
      {R"({"concurrency":"parallel"})",
       [](const Macro& m) { EXPECT_EQ(m.concurrency, ConcurrencyPolicy::parallel); }},
      {R"({"name":null,"icon":null,"isEnabled":null,"actions":null})",
       [](const Macro& m) {
         EXPECT_EQ(m.name, "Untitled");
         EXPECT_TRUE(m.isEnabled);
         EXPECT_TRUE(m.actions.empty());
       }},
      {R"({"actions":[{"type":"shell"}]})",
       [](const Macro& m) {
         // Guards the indexing on the next line. ASSERT leaves only this lambda, so the loop still
         // goes on to the remaining documents.
         ASSERT_EQ(m.actions.size(), 1u);
         const Step& s = m.actions[0];
         EXPECT_EQ(s.type, "shell");
         EXPECT_EQ(s.name, "shell");
         EXPECT_TRUE(s.isEnabled);
         EXPECT_FALSE(s.continueOnError);
         EXPECT_TRUE(s.params.empty() && s.children.empty() && s.elseChildren.empty());
         EXPECT_EQ(s.label, "");
       }},
      {R"({"actions":[{"type":"shell","name":null,"label":null}]})",
       [](const Macro& m) { EXPECT_EQ(m.actions[0].name, "shell"); }},
      {R"({"inputs":[{"name":"who","defaultValue":null}]})",
       [](const Macro& m) { EXPECT_EQ(m.inputs[0].defaultValue, Value("")); }},
      {R"({"inputs":[{"name":"who","defaultValue":[1,{"a":null}]}]})",
       [](const Macro& m) {
         // A null default as a whole becomes the empty text, as the row above shows, but a null
         // nested inside a list or dictionary is data and stays null.
         EXPECT_EQ(m.inputs[0].defaultValue, Value::list({1, Value::dict({{"a", Value()}})}));
       }},
      {R"({"actions":[{"type":"x","params":{"a":null,"b":"1","c":1}}]})",
       [](const Macro& m) {
         // Settings are kept as they were typed: the null entry remains present, and the text "1"
         // doesn't turn into the number 1 beside it.
         EXPECT_EQ(m.actions[0].params, (Value::Dict{{"a", Value()}, {"b", "1"}, {"c", 1}}));
       }},
      {R"({"conditions":[{"type":"flag","negate":null}],"triggers":[{"type":"ping","params":null}]})",
       [](const Macro& m) {
         EXPECT_FALSE(m.conditions[0].negate);
         EXPECT_TRUE(m.triggers[0].params.empty());
       }},
      {R"({"id":"0a1b2c3d-4e5f-4a7b-8c9d-0e1f2a3b4c5d"})",
       [&](const Macro& m) {
         EXPECT_EQ(m.id, lowerId);
         // Ids are read in either case but written in capitals, so a lower-case id changes its
         // spelling on the first save while still naming the same macro.
         EXPECT_EQ(*m.toValue().find("id"), Value("0A1B2C3D-4E5F-4A7B-8C9D-0E1F2A3B4C5D"));
       }},
      {R"({"unknown":[1,2],"actions":[{"type":"x","extra":{"deep":true}}]})",
       [](const Macro& m) { EXPECT_EQ(m.actions.size(), 1u); }},
      {R"({"origin":"Claude","snoozedUntil":1.5})",
       [](const Macro& m) {
         EXPECT_EQ(m.origin, "Claude");
         ASSERT_TRUE(m.snoozedUntil);
         EXPECT_EQ(*m.toValue().find("snoozedUntil"), Value(1.5)) << "the fraction is kept";
       }},
      {R"({"snoozedUntil":-1e20})",
       [](const Macro& m) {
         // Held at the clock's first instant, and still there after a save.
         const Macro saved = Macro::fromJson(m.toJson());
         // Writing converts the held instant to seconds from 2001 and reading converts it back.
         // The equality shows that this round trip at the very edge of the clock's range neither
         // overflows nor drifts.
         EXPECT_EQ(saved.snoozedUntil, m.snoozedUntil);
         EXPECT_FALSE(saved.isSnoozed(std::chrono::system_clock::now()));
       }},
      {R"({"name":"Tidy","triggers":[{"type":"ping"}],"conditions":[],
           "actions":[{"type":"if","name":"check","params":{"left":"{{trigger.name}}"},
                       "children":[{"type":"echo","name":"yes"}],"elseChildren":[{"type":"echo","name":"no"}]}]})",
       [](const Macro& m) {
         EXPECT_EQ(m.name, "Tidy");
         ASSERT_EQ(m.actions.size(), 1u);
         EXPECT_EQ(m.actions[0].children[0].name, "yes");
         EXPECT_EQ(m.actions[0].elseChildren[0].name, "no");
       }},
  };
  for (const Case& c : cases) {
    // Failures inside a check point at the lambda's line and not at the document, so the trace
    // adds the JSON text to each message.
    SCOPED_TRACE(c.json);
    Macro macro;
    // A document that unexpectedly throws ends the whole test here, since there would be no macro
    // to check.
    ASSERT_NO_THROW(macro = Macro::fromJson(c.json));
    c.check(macro);
  }
}

// Reading is all or nothing: a fault in one nested step discards the macro and isn't skipped. In
// the third row the step without a type sits in the elseChildren of a child of the outer step, and
// the error still reaches the top unchanged.
TEST(MacroJson, AnyBadPartFailsTheWholeMacro) {
  struct Case {
    const char* json;
    // Refers to one of the two constants at the head of the file, which live as long as the
    // program, so the reference can't dangle.
    const std::string& error;
  };
  // No value is converted to fit: 1 and "true" are not booleans, 5 is not a name, and "Drop" is
  // not "drop". A date must be a number, so an ISO text is refused. The last three rows fail
  // before a field is looked at, because the root isn't an object or the JSON is cut short.
  const Case cases[] = {
      {R"({"actions":[{"name":"x"}]})", missing},
      {R"({"actions":[{"type":null}]})", missing},
      {R"({"actions":[{"type":"if","children":[{"type":"a","elseChildren":[{"params":{}}]}]}]})", missing},
      {R"({"triggers":[{"params":{}}]})", missing},
      {R"({"conditions":[{"negate":true}]})", missing},
      {R"({"inputs":[{"defaultValue":1}]})", missing},
      {R"({"inputs":[{"name":null}]})", missing},
      {R"({"concurrency":"x"})", wrongFormat},
      {R"({"concurrency":"Drop"})", wrongFormat},
      {R"({"name":5})", wrongFormat},
      {R"({"isEnabled":1})", wrongFormat},
      {R"({"isPinned":"true"})", wrongFormat},
      {R"({"id":"not-a-uuid"})", wrongFormat},
      {R"({"id":5})", wrongFormat},
      {R"({"actions":[{"type":"x","id":"0A1B2C3D"}]})", wrongFormat},
      {R"({"actions":{}})", wrongFormat},
      {R"({"actions":[5]})", wrongFormat},
      {R"({"actions":[{"type":"x","params":[]}]})", wrongFormat},
      {R"({"actions":[{"type":"x","children":[{"type":"y","continueOnError":0}]}]})", wrongFormat},
      {R"({"actions":[{"type":"x","label":7}]})", wrongFormat},
      {R"({"conditions":[{"type":"flag","negate":"no"}]})", wrongFormat},
      {R"({"triggers":[{"type":["ping"]}]})", wrongFormat},
      {R"({"inputs":[{"name":"who","id":"x"}]})", wrongFormat},
      {R"({"snoozedUntil":"2026-01-01T00:00:00Z"})", wrongFormat},
      {R"({"origin":false})", wrongFormat},
      {R"([])", wrongFormat},
      {R"("macro")", wrongFormat},
      {R"({"name":)", wrongFormat},
  };
  // EXPECT lets every row run, so one wrong error text doesn't hide the others.
  for (const Case& c : cases) EXPECT_EQ(readFailure(c.json), c.error) << c.json;
}

// Each field assigned here differs from what an empty object would give. If writing or reading
// forgot one of them, it would come back as its default and the final comparison would fail. A new
// field of the macro needs a line here to be covered.
TEST(MacroJson, EveryFieldSurvivesWritingAndReading) {
  Macro macro;
  // The slash in the name, and the one in the input's default value, give the check for escaped
  // slashes something to find.
  macro.name = "Back up /Users";
  macro.icon = "folder";
  macro.color = "blue";
  macro.isEnabled = false;
  macro.showInMenuBar = false;
  macro.concurrency = ConcurrencyPolicy::queue;
  macro.inputs = {MacroInput{.name = "path", .defaultValue = Value::list({1.5, "a/b", Value()})}};
  macro.triggers = {TriggerConfig{.type = "ping", .params = {{"name", "lobby"}}}};
  macro.conditions = {ConditionConfig{.type = "flag", .params = {{"value", true}}, .negate = true}};
  // This step is copied into three places, so all three carry the same id. The round trip must
  // keep them as separate steps and not merge or reject the duplicates.
  Step inner{.type = "echo", .name = "inner", .params = {{"text", "{{trigger.name}}"}}};
  macro.actions = {Step{.type = "group",
                        .name = "outer",
                        .isEnabled = false,
                        .continueOnError = true,
                        .children = {inner},
                        .elseChildren = {inner, inner},
                        .label = "Twice"}};
  macro.folder = "Work";
  macro.isPinned = true;
  macro.snoozedUntil = std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000));
  macro.allowsLinks = true;
  macro.allowsAgents = true;
  macro.origin = "an agent";

  const std::string text = macro.toJson();
  EXPECT_EQ(text.find("\\/"), std::string::npos) << "slashes are written plainly";
  EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
  // Dates are stored as seconds from the start of 2001 UTC, not from 1970. The two starting points
  // are 978,307,200 seconds apart, so 1,800,000,000 is written as 821,692,800.
  EXPECT_EQ(*json::parse(text).find("snoozedUntil"), Value(1'800'000'000 - 978'307'200));
  EXPECT_EQ(Macro::fromJson(text), macro);
}

// Zero is a real date and must not be mistaken for an unset one. The macro is snoozed strictly
// before the stored instant: one second earlier it is, at the instant itself it no longer is.
TEST(MacroJson, SnoozedUntilZeroIsTheReferenceDate) {
  Macro macro = Macro::fromJson(R"({"snoozedUntil":0})");
  const auto reference = std::chrono::sys_days(std::chrono::year(2001) / 1 / 1);
  ASSERT_TRUE(macro.snoozedUntil);
  EXPECT_EQ(*macro.snoozedUntil, reference);
  EXPECT_FALSE(macro.isSnoozed(reference));
  EXPECT_FALSE(macro.isSnoozed(reference + std::chrono::hours(1)));
  EXPECT_TRUE(macro.isSnoozed(reference - std::chrono::seconds(1)));
  // Without a date a macro is not snoozed.
  EXPECT_FALSE(Macro().isSnoozed(reference));
}

TEST(MacroJson, FarDatesStayReadable) {
  // Far more seconds than the clock can count. The date is held within the clock's range, so it
  // still lies after the year 2200 instead of wrapping round into the past.
  Macro macro = Macro::fromJson(R"({"snoozedUntil":1e300})");
  ASSERT_TRUE(macro.snoozedUntil);
  EXPECT_TRUE(macro.isSnoozed(std::chrono::sys_days(std::chrono::year(2200) / 1 / 1)));
}

TEST(MacroJson, EqualityFollowsFieldsAndListOrder) {
  // Ids are spelled out in all three documents, because a missing one would be random and make any
  // two readings differ for that reason alone.
  const char* a = R"({"id":"11111111-1111-4111-8111-111111111111","name":"A",
      "triggers":[{"id":"22222222-2222-4222-8222-222222222222","type":"ping"},
                  {"id":"33333333-3333-4333-8333-333333333333","type":"flag"}]})";
  const char* keysReordered = R"({"triggers":[{"type":"ping","id":"22222222-2222-4222-8222-222222222222"},
                  {"type":"flag","id":"33333333-3333-4333-8333-333333333333"}],
      "name":"A","id":"11111111-1111-4111-8111-111111111111"})";
  const char* triggersReordered = R"({"id":"11111111-1111-4111-8111-111111111111","name":"A",
      "triggers":[{"id":"33333333-3333-4333-8333-333333333333","type":"flag"},
                  {"id":"22222222-2222-4222-8222-222222222222","type":"ping"}]})";
  // The order of keys in an object carries no meaning, but the order of a list does: the same two
  // triggers swapped make a different macro.
  EXPECT_EQ(Macro::fromJson(a), Macro::fromJson(keysReordered));
  EXPECT_NE(Macro::fromJson(a), Macro::fromJson(triggersReordered));

  const char* shortStep = R"({"actions":[{"type":"shell"}]})";
  EXPECT_NE(Macro::fromJson(shortStep), Macro::fromJson(shortStep)) << "every reading gives new ids";

  // The same visible key in two spellings, one with a single code point for the accented letter
  // and one with a plain e and a combining accent. The params dictionary must match them as one
  // key and then still compare the values, which the change to 2 confirms.
  Step step{.type = "x", .params = {{"caf\u00E9", 1}}};
  Step decomposed = step;
  decomposed.params = {{"cafe\u0301", 1}};
  EXPECT_EQ(step, decomposed) << "settings keys compare as texts";
  decomposed.params = {{"cafe\u0301", 2}};
  EXPECT_NE(step, decomposed);
}

// Texts are equal when canonically equivalent, in every field; capitals still matter.
TEST(MacroJson, TextsCompareUnderCanonicalEquivalence) {
  // The accented letter goes into every text field that equality covers, including nested records,
  // so a field compared byte by byte would make the later comparison fail.
  Macro composed;
  composed.name = "Caf\u00E9";
  composed.icon = composed.color = composed.folder = "\u00E9";
  composed.origin = "\u00E9";
  composed.inputs = {MacroInput{.name = "\u00E9", .defaultValue = Value("\u00E9")}};
  composed.triggers = {TriggerConfig{.type = "\u00E9"}};
  composed.conditions = {ConditionConfig{.type = "\u00E9"}};
  composed.actions = {Step{.type = "\u00E9", .name = "\u00E9", .label = "\u00E9"}};
  const Macro written = composed;

  Macro decomposed = Macro::fromJson(
      [&] {
        // Rewrites the saved JSON so that each accented letter becomes its two-part spelling. The
        // composed letter takes two bytes in UTF-8, hence the length of 2. The loop ends because
        // the replacement doesn't contain the text being searched for. Ids pass through untouched,
        // so both macros keep the same ones.
        std::string text = composed.toJson();
        for (std::size_t at; (at = text.find("\u00E9")) != std::string::npos;) text.replace(at, 2, "e\u0301");
        return text;
      }());
  EXPECT_EQ(decomposed.name, "Cafe\u0301") << "stored text stays as written";
  EXPECT_EQ(decomposed, written);
  // Canonical equivalence doesn't fold case, unlike the search by name tested further down.
  decomposed.name = "CAF\u00C9";
  EXPECT_NE(decomposed, written);
}

// A date reads back equal to the one written. A number with no more than nanoseconds is written
// back as it was read; finer fractions are kept to the nanosecond.
TEST(MacroJson, DatesReadBackAsWritten) {
  // The rows cover fractions on both sides of the 2001 reference, and -978307200.5 lies half a
  // second before 1970, where the sign of the clock's count changes. A row marked false has more
  // digits than nanoseconds can hold: 0.1234567891 loses its last digit.
  const struct {
    const char* seconds;
    bool writtenAsRead;
  } cases[] = {
      {"798489600.123456789", true}, {"798489600.9999999999", true}, {"0.1", true},
      {"1e-9", true},                {"-0.000000001", true},         {"-978307200.5", true},
      {"4102444800.000001", true},   {"1234.567890123", true},       {"0.1234567891", false},
      {"-1234.5678901234", false},
  };
  for (const auto& c : cases) {
    const Macro first = Macro::fromJson(std::string(R"({"snoozedUntil":)") + c.seconds + "}");
    const std::string text = first.toJson();
    if (c.writtenAsRead) {
      // Compares parsed numbers and not their spelling. As a double, 798489600.9999999999 is
      // already 798489601, so that row counts as written as read in spite of its ten decimals.
      EXPECT_EQ(*json::parse(text).find("snoozedUntil"), json::parse(c.seconds)) << c.seconds;
    }
    const Macro again = Macro::fromJson(text);
    // Holds for the rows marked false too: precision may be lost on the first reading, but from
    // then on both the macro and its text stay the same however often it is saved.
    EXPECT_EQ(again, first) << c.seconds;
    EXPECT_EQ(again.toJson(), text) << c.seconds;
  }
}

// An id in either case before any name, then a name ignoring case and canonical spelling; the
// first of two with one name. A MacroIndex over the list finds the same.
TEST(FindMacro, ByIdInEitherCaseThenByNameIgnoringCase) {
  // The second macro bears the first one's id as its name, so a search that tried names before
  // ids, or went macro by macro, could be caught out by it. The third and fourth share a name once
  // case is folded.
  Macro first;
  first.id = *Uuid::parse("7B0E3A2C-5D41-4C8A-9F63-2E1D0B9A4C17");
  first.name = "Caf\u00E9 Notes";
  Macro second;
  second.id = *Uuid::parse("00000000-0000-4000-8000-000000000002");
  second.name = "7b0e3a2c-5d41-4c8a-9f63-2e1d0b9a4c17";  // another macro's id, as a name
  Macro third;
  third.id = *Uuid::parse("00000000-0000-4000-8000-000000000003");
  third.name = "Stra\u00DFe";
  Macro namesake;
  namesake.id = *Uuid::parse("00000000-0000-4000-8000-000000000004");
  namesake.name = "STRASSE";
  const std::vector<Macro> macros = {first, second, third, namesake};
  struct Case {
    std::string text;
    // Points into the macros vector, so the comparison is by identity and not by equal content.
    // The vector must not change while the cases are in use.
    const Macro* found;
  };
  // Folding turns the sharp s into "ss", so "strasse" matches both the third and the fourth macro
  // and the earlier one wins. An id without its hyphens isn't read as an id, part of a name isn't
  // enough, and an empty text finds nothing.
  const std::vector<Case> cases = {
      {"7b0e3a2c-5d41-4c8a-9f63-2e1d0b9a4c17", &macros[0]},
      {"00000000-0000-4000-8000-000000000002", &macros[1]},
      {"CAFE\u0301 NOTES", &macros[0]},  // decomposed, other case
      {"strasse", &macros[2]},             // full case folding
      {"7b0e3a2c5d414c8a9f632e1d0b9a4c17", nullptr},
      {"Caf\u00E9", nullptr},
      {"", nullptr},
  };
  // The index answers with pointers into the same vector and not to copies of its own, so the
  // vector has to outlive it.
  const MacroIndex index(macros);
  for (const Case& c : cases) {
    EXPECT_EQ(findMacro(c.text, macros), c.found) << c.text;
    EXPECT_EQ(index.find(c.text), c.found) << c.text;
  }
  // The fourth macro is hidden behind the third when searched by name, but its id still reaches
  // it.
  EXPECT_EQ(index.find("00000000-0000-4000-8000-000000000004"), &macros[3]);
  EXPECT_EQ(index.ids(), (std::set<std::string>{"7B0E3A2C-5D41-4C8A-9F63-2E1D0B9A4C17", "00000000-0000-4000-8000-000000000002",
                                               "00000000-0000-4000-8000-000000000003",
                                               "00000000-0000-4000-8000-000000000004"}));
}

TEST(Step, TitleIsTheTrimmedLabelOrTheKindName) {
  // Whitespace is trimmed at both ends, line breaks included, while spaces within the label stay.
  // A label that is blank after trimming counts as none and gives way to the kind's name, which is
  // used as given even when empty.
  Step step{.type = "shell"};
  step.label = "  Is it a picture?\n ";
  EXPECT_EQ(step.title("Run Shell Script"), "Is it a picture?");
  step.label = "   ";
  EXPECT_EQ(step.title("Run Shell Script"), "Run Shell Script");
  step.label = "";
  EXPECT_EQ(step.title(""), "");
}

TEST(ConcurrencyPolicy, RawValuesAndLabels) {
  // The raw texts are the ones the JSON form stores, so changing one would make saved macros
  // unreadable. An unknown text gives no value here, and the macro reader turns that into its
  // wrong-format error.
  EXPECT_EQ(allConcurrencyPolicies,
            (std::array{ConcurrencyPolicy::drop, ConcurrencyPolicy::queue, ConcurrencyPolicy::parallel}));
  EXPECT_EQ(rawValue(ConcurrencyPolicy::queue), "queue");
  EXPECT_EQ(label(ConcurrencyPolicy::drop), "Ignore the new trigger");
  EXPECT_EQ(label(ConcurrencyPolicy::queue), "Run after the current one finishes");
  EXPECT_EQ(label(ConcurrencyPolicy::parallel), "Run at the same time");
  EXPECT_EQ(concurrencyPolicyFromRaw("parallel"), ConcurrencyPolicy::parallel);
  EXPECT_FALSE(concurrencyPolicyFromRaw("serial"));
}

}  // namespace
}  // namespace brindlet
