// The exchange file: export, import with a fresh identity, proposals, replacing and drafts.
#include <gtest/gtest.h>


#include "engine/exchange/exchange_fixtures.h"
#include "engine/stores/store_test_support.h"
#include "exchange/macro_exchange.h"
#include "model/json.h"

namespace brindlet {
namespace {

using testing::fixedId;
using testing::makeStep;

// Checks the exchange file from both ends, with the macro built by arrangedMacro as the common
// input. Exporting or proposing turns it into bytes, and import or proposal turns bytes back into
// a macro that has fresh ids and is switched off. Refused bytes surface as MacroExchange::Problem,
// which importFailure turns into text so that a table can compare it. The later tests cover the
// merge of an incoming macro with the one it replaces, and the draft, which carries no ids. The
// golden file is read from the exchange folder under BRINDLET_FIXTURES.
std::string exchangeFixture(const std::string& name) {
  return testing::readText(std::filesystem::path(BRINDLET_FIXTURES) / "exchange" / name);
}

// A macro that uses every part of the document, with this installation's own arrangements set.
Macro arrangedMacro() {
  Macro macro;
  // Each id is fixed, from 1 for the macro to 7 for the last step, so separate calls return macros
  // that compare equal. The tests rely on this when they call the function again for an expected
  // value, as with the inputs after an import.
  macro.id = fixedId(1);
  macro.name = "Backup photos";
  macro.icon = "photo";
  macro.color = "teal";
  macro.isEnabled = true;
  macro.concurrency = ConcurrencyPolicy::queue;
  macro.inputs = {MacroInput{.id = fixedId(2), .name = "folder", .defaultValue = "~/Pictures"}};
  macro.triggers = {TriggerConfig{.id = fixedId(3), .type = "hotkey", .params = {{"key", "⌘B"}}}};
  macro.conditions = {ConditionConfig{
      .id = fixedId(4), .type = "variable", .params = {{"value", "{{input.folder}}"}}, .negate = true}};
  // The two inner steps need their ids and label before the "if" step is built, because it takes
  // copies of them; a later change to copy or note would not reach the macro.
  Step copy = makeStep("moveFile", "Copy", {{"operation", "copy"}, {"from", "{{input.folder}}/a.jpg"}});
  copy.id = fixedId(6);
  Step note = makeStep("notification", "Say", {{"title", "Done"}, {"count", 3}});
  note.id = fixedId(7);
  note.label = "Tell me";
  Step check = makeStep("if", "Check", {{"left", "{{trigger.key}}"}}, {copy}, {note});
  check.id = fixedId(5);
  macro.actions = {check};
  // From here on come the arrangements: folder, pin, snooze, the two permissions and the origin.
  // Together with isEnabled they belong to one installation, and each is set to something an
  // import must visibly clear.
  macro.folder = "Photos";
  macro.isPinned = true;
  macro.snoozedUntil = *fromSecondsSince2001(800000000);
  macro.allowsLinks = true;
  macro.allowsAgents = true;
  macro.origin = "Claude";
  return macro;
}

std::string importFailure(std::string_view bytes) {
  try {
    // The imported macro is dropped, since only success or failure matters here. Only Problem is
    // caught, so another kind of exception escapes and fails the test instead of passing for a
    // refusal.
    MacroExchange::import(bytes);
  } catch (const MacroExchange::Problem& problem) {
    return problem.message();
  }
  return "(imported)";
}

// The comparison is on the whole text, so a change in key order, spacing or escaping fails it just
// as a leaked arrangement would.
TEST(MacroExchange, ExportWritesTheGoldenFileWithoutThisInstallationsArrangements) {
  EXPECT_EQ(MacroExchange::exportMacro(arrangedMacro()), exchangeFixture("shared.brindlet"));
}

TEST(MacroExchange, ImportAcceptsEnvelopesAndBareMacrosAndRefusesTheRest) {
  const std::string newer =
      "This macro was made by a newer version of Brindlet. Update, then try again.";
  const std::string notMacro = "That isn't a Brindlet macro.";
  const std::string withStep = R"({"actions":[{"type":"shell","name":"s"}]})";
  struct Case {
    std::string bytes;
    std::string failure;  // empty: imports
  };
  // The app name is not checked, and a whole format number up to 1 is accepted, even 0 or -3. A
  // higher one, 2 or 1e12, asks for an update, while 1.5 or the text "1" is no macro at all. An
  // enveloped macro may be empty, but a bare object needs something like steps or triggers to be
  // recognised: a name alone is refused. A "replaces" that isn't text and a step without a type
  // each spoil the whole file.
  const std::vector<Case> cases = {
      {R"({"format":1,"app":"Other Product","macro":)" + withStep + "}", ""},
      {R"({"format":0,"app":"Brindlet","macro":{}})", ""},
      {R"({"format":-3,"app":"Brindlet","macro":{}})", ""},
      {R"({"format":2,"app":"Brindlet","macro":)" + withStep + "}", newer},
      {R"({"format":1e12,"app":"Brindlet","macro":)" + withStep + "}", newer},
      {R"({"format":1.5,"app":"Brindlet","macro":)" + withStep + "}", notMacro},
      {R"({"triggers":[{"type":"hotkey"}]})", ""},
      {R"({"name":"Nothing in it"})", notMacro},
      {R"({"format":"1","app":"Brindlet","macro":)" + withStep + "}", notMacro},
      {R"({"format":1,"app":"Brindlet","replaces":7,"macro":)" + withStep + "}", notMacro},
      {R"({"format":1,"app":"Brindlet","macro":{"actions":[{"name":"no type"}]}})", notMacro},
      {R"([{"type":"shell"}])", notMacro},
      {R"("a macro")", notMacro},
      {"not json {", notMacro},
      {"", notMacro},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importFailure(c.bytes), c.failure.empty() ? "(imported)" : c.failure) << c.bytes;
  }
}

TEST(MacroExchange, ImportMakesEveryCopyFreshAndSwitchedOff) {
  // A proposal goes through the same import as a shared file, and its proposer must not become the
  // origin of the imported macro.
  const std::string bytes = MacroExchange::propose(arrangedMacro(), std::nullopt, "Claude");
  const Macro first = MacroExchange::import(bytes);
  const Macro second = MacroExchange::import(bytes);
  for (const Macro* m : {&first, &second}) {
    EXPECT_FALSE(m->isEnabled || m->allowsLinks || m->allowsAgents || m->isPinned);
    EXPECT_EQ(m->folder, "");
    EXPECT_FALSE(m->snoozedUntil);
    EXPECT_FALSE(m->origin);
    EXPECT_EQ(m->inputs, arrangedMacro().inputs) << "inputs keep their ids";
  }
  // Importing the same bytes twice must give two independent macros, so ids are compared between
  // the copies, down to the steps inside both branches. Inputs are the exception and keep theirs.
  EXPECT_NE(first.id, second.id);
  EXPECT_NE(first.id, fixedId(1));
  EXPECT_NE(first.triggers[0].id, second.triggers[0].id);
  EXPECT_NE(first.conditions[0].id, second.conditions[0].id);
  EXPECT_NE(first.actions[0].id, second.actions[0].id);
  EXPECT_NE(first.actions[0].children[0].id, second.actions[0].children[0].id);
  EXPECT_NE(first.actions[0].elseChildren[0].id, fixedId(7));

  // Apart from ids and arrangements, the macro arrives as it left.
  Macro expected = arrangedMacro();
  Macro arrived = MacroExchange::import(MacroExchange::exportMacro(expected));
  // Fresh ids can't be predicted, so they are copied from the arrived macro into the expected one.
  // With the arrangements cleared as well, the final comparison covers everything else, such as
  // names, params, branches and the negated condition.
  expected.id = arrived.id;
  expected.triggers[0].id = arrived.triggers[0].id;
  expected.conditions[0].id = arrived.conditions[0].id;
  expected.actions[0].id = arrived.actions[0].id;
  expected.actions[0].children[0].id = arrived.actions[0].children[0].id;
  expected.actions[0].elseChildren[0].id = arrived.actions[0].elseChildren[0].id;
  expected.isEnabled = expected.isPinned = expected.allowsLinks = expected.allowsAgents = false;
  expected.folder.clear();
  expected.snoozedUntil.reset();
  expected.origin.reset();
  EXPECT_EQ(arrived, expected);
}

TEST(MacroExchange, ProposalReadsWhatItReplacesAndWhoProposedIt) {
  const Uuid replaced = *Uuid::parse("ABCDEF00-0000-4000-8000-0000000000AA");
  const MacroExchange::Proposal read =
      MacroExchange::proposal(MacroExchange::propose(arrangedMacro(), replaced, "Codex"));
  EXPECT_EQ(read.replaces, replaced);
  EXPECT_EQ(read.proposedBy, "Codex");
  EXPECT_FALSE(read.macro.isEnabled);

  // The envelope is put together by hand because propose takes a Uuid and so can't write the
  // malformed or lower-case text tried here.
  const std::string macroJson = arrangedMacro().toValue().jsonString();
  const auto replacesOf = [&](const std::string& text) {
    return MacroExchange::proposal(R"({"format":1,"app":"Brindlet","replaces":")" + text +
                                   R"(","macro":)" + macroJson + "}")
        .replaces;
  };
  // Ids are compared by value, so the lower-case spelling names the same macro. Text that is no id
  // leaves the proposal readable with nothing to replace, unlike the number 7 in the import table,
  // which is refused.
  EXPECT_EQ(replacesOf("abcdef00-0000-4000-8000-0000000000aa"), replaced);
  EXPECT_EQ(replacesOf("not an id"), std::nullopt);

  const MacroExchange::Proposal bare = MacroExchange::proposal(macroJson);
  EXPECT_EQ(bare.replaces, std::nullopt);
  EXPECT_EQ(bare.proposedBy, std::nullopt);
  EXPECT_THROW(MacroExchange::proposal("[]"), MacroExchange::Problem);
}

// What the macro does and how it looks come from the incoming one, while its id, switch, folder,
// pin, snooze and permissions stay with the stored one. The icon is a mix: an empty incoming icon
// falls back to the old "photo".
TEST(MacroExchange, ReplacingKeepsTheIdentityAndArrangementsOfTheReplacedMacro) {
  const Macro existing = arrangedMacro();
  Macro incoming = testing::macroOf({makeStep("shell", "Run")});
  incoming.icon = "";
  incoming.color = "red";
  incoming.origin = "Claude";
  incoming.showInMenuBar = false;

  const Macro stored = MacroExchange::replacing(existing, incoming);
  EXPECT_EQ(stored.id, existing.id);
  EXPECT_EQ(stored.isEnabled, existing.isEnabled);
  EXPECT_EQ(stored.folder, "Photos");
  EXPECT_TRUE(stored.isPinned && stored.allowsLinks && stored.allowsAgents);
  EXPECT_EQ(stored.snoozedUntil, existing.snoozedUntil);
  EXPECT_EQ(stored.icon, "photo") << "an empty icon keeps the old one";
  EXPECT_EQ(stored.color, "red") << "a colour of its own wins";
  EXPECT_EQ(stored.name, "Tidy");
  EXPECT_FALSE(stored.showInMenuBar);
  EXPECT_EQ(stored.origin, "Claude");
  EXPECT_EQ(stored.actions, incoming.actions);
}

TEST(MacroExchange, DraftDropsIdsArrangementsAndEmptyBranches) {
  Macro macro = arrangedMacro();
  // Only the ids of the document itself are dropped. A setting that happens to be called "id" is
  // the step's own data and must survive. This step also has no branches, so its expected form has
  // neither "children" nor "elseChildren".
  macro.actions.push_back(makeStep("shell", "Plain", {{"id", "kept inside params"}}));
  const Value draft = json::parse(MacroExchange::draft(macro));
  const Value expected = json::parse(R"({
    "actions": [
      {"type": "if", "name": "Check", "label": "", "isEnabled": true, "continueOnError": false,
       "params": {"left": "{{trigger.key}}"},
       "children": [{"type": "moveFile", "name": "Copy", "label": "", "isEnabled": true,
                     "continueOnError": false,
                     "params": {"from": "{{input.folder}}/a.jpg", "operation": "copy"}}],
       "elseChildren": [{"type": "notification", "name": "Say", "label": "Tell me",
                         "isEnabled": true, "continueOnError": false,
                         "params": {"count": 3, "title": "Done"}}]},
      {"type": "shell", "name": "Plain", "label": "", "isEnabled": true, "continueOnError": false,
       "params": {"id": "kept inside params"}}
    ],
    "color": "teal", "concurrency": "queue", "icon": "photo", "name": "Backup photos",
    "showInMenuBar": true,
    "conditions": [{"type": "variable", "params": {"value": "{{input.folder}}"}, "negate": true}],
    "inputs": [{"name": "folder", "defaultValue": "~/Pictures"}],
    "triggers": [{"type": "hotkey", "params": {"key": "⌘B"}}]
  })");
  // Both sides are parsed, so layout doesn't count, but kinds of value do: "count" has to remain
  // the number 3.
  EXPECT_EQ(draft, expected);
  // This looks at the raw text because parsing would hide the difference: "\/" and "/" read back
  // as the same character.
  EXPECT_NE(MacroExchange::draft(macro).find("{{input.folder}}/a.jpg"), std::string::npos)
      << "slashes are written unescaped";
}

}  // namespace
}  // namespace brindlet
