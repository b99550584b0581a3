/*
 * Checks an agent's draft of a macro in two stages and gathers the findings in one Report. check()
 * parses the text and hands it to checkDocument(), which walks the raw JSON with checkShape() and
 * then tries to import it. Only a draft that imports reaches checkDecoded(), where lint warnings,
 * agent safety and risks are worked out on the resulting Macro. Problems pass through
 * DraftChecker::problem(), which drops repeats, so both stages may find the same thing.
 * Cancellation leaves as CancelledError and is not turned into a finding.
 */
#include "authoring/draft_check.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "authoring/catalogue_text.h"
#include "authoring/draft_checker.h"
#include "authoring/lint.h"
#include "base/brindlet_error.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "model/json.h"
#include "logic/step_list.h"
#include "model/template.h"
#include "text/text.h"

namespace brindlet::Authoring {

namespace {

using Keys = std::vector<std::string_view>;

// The keys allowed at each level of a draft. unknownKeys() reports whatever is absent from the
// list for its level, so a new key in the format has to be added here as well.
const Keys macroKeys = {"id", "name", "icon", "color", "isEnabled", "showInMenuBar", "concurrency",
                        "inputs", "triggers", "conditions", "actions", "folder", "isPinned",
                        "snoozedUntil", "allowsLinks", "allowsAgents", "origin"};
const Keys stepKeys = {"id", "type", "name", "label", "params", "isEnabled", "continueOnError",
                       "children", "elseChildren"};
const Keys triggerKeys = {"id", "type", "params"};
const Keys conditionKeys = {"id", "type", "params", "negate"};
// Allowed, but never offered as what could go here.
const Keys neverSuggested = {"id", "isEnabled", "folder", "isPinned", "snoozedUntil", "allowsLinks",
                             "allowsAgents", "origin"};

// Keys agents often write, and the key they meant.
const std::map<std::string_view, std::string_view>& commonMistakes() {
  // A suggestion is shown only where the meant key is allowed, so an entry here can do nothing at
  // one level and help at another.
  static const std::map<std::string_view, std::string_view> mistakes = {
      {"steps", "actions"},        {"do", "actions"},           {"action", "actions"},
      {"when", "triggers"},        {"trigger", "triggers"},     {"if", "conditions"},
      {"condition", "conditions"}, {"title", "name"},           {"parameters", "params"},
      {"settings", "params"},      {"else", "elseChildren"},    {"otherwise", "elseChildren"},
      {"then", "children"}};
  return mistakes;
}

bool hasKey(const Keys& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Null means either that the key is absent or that its value isn't text; callers treat the two
// alike.
const std::string* textAt(const Value::Dict& object, std::string_view key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : found->second.stringPayload();
}

std::string stepPlace(std::string_view name) { return "step \u201C" + std::string(name) + "\u201D"; }

// Straight double quotes in place of the curly ones.
std::string straightened(std::string text) {
  for (std::string_view curly : {"\u201C", "\u201D"}) {
    // In UTF-8 a curly quote is three bytes and its replacement one, so the text shrinks and the
    // search goes on right behind the new quote.
    for (std::size_t at = text.find(curly); at != std::string::npos; at = text.find(curly, at + 1)) {
      text.replace(at, curly.size(), "\"");
    }
  }
  return text;
}

// Works on the first whole character instead of the first byte, so a letter of several bytes is
// lowered intact and the rest is cut at the right place.
std::string lowerFirst(const std::string& text) {
  const std::vector<std::string_view> characters = text::characters(text);
  if (characters.empty()) return text;
  return text::lowercased(characters.front()) + text.substr(characters.front().size());
}

// The second stage, on the macro the draft decodes to.
void checkDecoded(DraftChecker& checker, const Macro& macro, const Registry& registry,
                  const std::optional<std::set<std::string>>& macroIDs,
                  std::optional<bool> agentScripts, const CancellationToken& cancellation) {
  Report& report = checker.report();
  auto add = [&checker](std::string place, std::string message) {
    checker.problem(std::move(place), std::move(message));
  };

  checker.checkCancelled();
  const auto warnings = Lint::issues(macro, registry, macroIDs, cancellation);
  // Each warning under the place it belongs to, in the draft's order.
  auto addWarnings = [&](const Uuid& id, const auto& place) {
    checker.checkCancelled();
    auto found = warnings.find(id);
    if (found == warnings.end()) return;
    for (const std::string& warning : found->second) {
      // These warnings are left out of the problems. For a trigger's shortcut, checkShape() has
      // already noted that the person must record it. The test matches the wording of the lint
      // messages, so a change of wording there must be made here too.
      if (warning.find("isn't available") != std::string::npos ||
          warning.find("\u201CShortcut\u201D needs a value") != std::string::npos) {
        continue;
      }
      add(place(), straightened(warning) + ".");
    }
  };
  for (std::size_t i = 0; i < macro.triggers.size(); ++i) {
    const TriggerConfig& trigger = macro.triggers[i];
    addWarnings(trigger.id, [&] { return "trigger " + std::to_string(i + 1) + " (" + trigger.type + ")"; });
  }
  for (std::size_t i = 0; i < macro.conditions.size(); ++i) {
    const ConditionConfig& condition = macro.conditions[i];
    addWarnings(condition.id, [&] { return "condition " + std::to_string(i + 1) + " (" + condition.type + ")"; });
  }
  StepList::visit(macro.actions, [&](const Step& step) { addWarnings(step.id, [&] { return stepPlace(step.name); }); });

  checker.checkCancelled();
  // Without a value for agentScripts the safety check is skipped altogether; false still runs it
  // and is passed on. A concern that blocks becomes a problem for the agent to fix, any other a
  // note about what the person will see.
  if (agentScripts) {
    for (const AgentSafety::Concern& concern : AgentSafety::concerns(macro, registry, *agentScripts, cancellation)) {
      if (concern.blocks) {
        add(stepPlace(concern.stepName), concern.message);
      } else {
        report.notes.push_back("Step \u201C" + concern.stepName +
                               "\u201D will be pointed out to the person: " + concern.message);
      }
    }
  }
  if (macro.triggers.empty()) {
    report.notes.push_back(
        "It has no triggers, so it only runs when picked from the tray's menu or run from another macro.");
  }
  const std::vector<MacroExchange::Risk> risks = MacroExchange::risks(macro, registry, cancellation);
  if (!risks.empty()) {
    std::string titles;
    for (const MacroExchange::Risk& risk : risks) {
      // The titles run on in one sentence: "Runs scripts" and "Sends files" become "runs scripts;
      // sends files".
      titles += (titles.empty() ? "" : "; ") + lowerFirst(risk.title);
    }
    report.notes.push_back("The person will be shown these before deciding: " + titles + ".");
  }
}

}  // namespace

void DraftChecker::problem(std::string place, std::string message) {
  // The set remembers each pair of place and message, so a repeat is dropped and the first one
  // keeps its position. emplace() is given copies, which leaves the originals to be moved into the
  // report.
  if (problemsSeen_.emplace(place, message).second) {
    report_.problems.push_back({std::move(place), std::move(message)});
  }
}

void DraftChecker::note(std::string text) {
  if (notesSeen_.insert(text).second) report_.notes.push_back(std::move(text));
}

void DraftChecker::unknownKeys(const Value::Dict& object, const Keys& allowed, const std::string& place) {
  std::vector<std::string> suggested;
  for (std::string_view key : allowed) {
    // Keys such as "id" or "origin" pass without complaint but are kept out of the list of what
    // can go here.
    if (!hasKey(neverSuggested, key)) suggested.emplace_back(key);
  }
  for (const auto& [key, value] : object) {
    if (hasKey(allowed, key)) continue;
    std::string message = "\"" + key + "\" isn't something that goes here.";
    auto meant = commonMistakes().find(key);
    // "steps" in the macro object suggests "actions", but inside a step it gets no suggestion,
    // because "actions" isn't allowed there.
    if (meant != commonMistakes().end() && hasKey(allowed, meant->second)) {
      message += " Did you mean \"" + std::string(meant->second) + "\"?";
    }
    problem(place, message + " What can: " + list(suggested) + ".");
  }
}

// Gives the usable entries of a list, reporting and skipping the others. A missing key gives an
// empty result without a problem. A returned item has a non-empty text "type", which lets callers
// dereference textAt() for it. Items point into the given object, so that must outlive them.
std::vector<DraftChecker::Item> DraftChecker::items(const Value::Dict& object, std::string_view key,
                                                    const std::string& place, std::string_view noun) {
  auto entry = object.find(key);
  if (entry == object.end()) return {};
  const std::string quotedKey = "\"" + std::string(key) + "\"";
  const Value::List* list = entry->second.listPayload();
  if (list == nullptr) {
    problem(place, quotedKey + " must be a list.");
    return {};
  }
  std::vector<Item> usable;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string position = std::to_string(i + 1);
    const Value::Dict* item = (*list)[i].dictPayload();
    if (item == nullptr) {
      problem(place, "Item " + position + " in " + quotedKey + " must be an object with a \"type\".");
      continue;
    }
    const std::string* type = textAt(*item, "type");
    const std::string* name = textAt(*item, "name");
    std::string itemPlace;
    if (noun == "step" && name != nullptr && !name->empty()) {
      itemPlace = stepPlace(*name);
    } else {
      // Unnamed items are placed by position, counted from 1: "trigger 1 (time)", or "step 2 in
      // the macro (wait)". For a nested step the place of its parent takes the position of "the
      // macro".
      itemPlace = std::string(noun) + " " + position + (noun == "step" ? " in " + place : "");
      if (type != nullptr) itemPlace += " (" + *type + ")";
    }
    if (type == nullptr || type->empty()) {
      problem(itemPlace, "It needs a \"type\".");
      continue;
    }
    usable.push_back({item, std::move(itemPlace)});
  }
  return usable;
}

// Calls itself for nested steps and counts names in nameCounts_ across all levels, so that
// checkShape() can find a name used twice anywhere in the tree.
void DraftChecker::checkSteps(const Value::Dict& object, std::string_view key, const std::string& place) {
  for (const Item& item : items(object, key, place, "step")) {
    checkCancelled();
    const Value::Dict& step = *item.object;
    unknownKeys(step, stepKeys, item.place);
    auto label = step.find("label");
    if (label != step.end() && !label->second.isString()) problem(item.place, "\"label\" must be text.");

    const std::string& type = *textAt(step, "type");
    const ActionDefinition* definition = registry_.action(type);
    const std::string* name = textAt(step, "name");
    if (name != nullptr && !name->empty()) {
      // Counted before the name is checked, so a malformed name that two steps share is reported
      // for both reasons.
      ++nameCounts_[*name];
      if (!Template::isIdentifier(*name)) {
        problem(item.place,
                "Its name must be made of letters and digits, starting with a letter, so later steps can "
                "refer to it.");
      }
    } else {
      const std::string prefix = definition != nullptr ? definition->descriptor.namePrefix : "step";
      problem(item.place, "It needs a \"name\" of its own, such as \"" + prefix + "1\".");
    }
    if (definition == nullptr) {
      problem(item.place, "There's no action of that type. Use a type from the list of actions.");
      // Without a definition there is nothing to check the params against. The nested steps are
      // skipped too, so their names aren't counted.
      continue;
    }
    const ActionDescriptor& descriptor = definition->descriptor;
    checkParams(step, descriptor.params, item.place);
    // An empty list counts as holding nothing, so "children": [] is accepted on an action that
    // can't contain steps. Any other value under the key counts, even one that isn't a list.
    auto holds = [&step](std::string_view list) {
      auto entry = step.find(list);
      return entry != step.end() && !(entry->second.isList() && entry->second.listPayload()->empty());
    };
    if (!descriptor.hasChildren && holds("children")) {
      problem(item.place, descriptor.name + " can't contain steps, so it can't have \"children\".");
    }
    if (!descriptor.hasElse && holds("elseChildren")) {
      problem(item.place, descriptor.name + " has no otherwise branch, so it can't have \"elseChildren\".");
    }
    // Both branches are walked even if the action doesn't allow them, so problems inside a
    // misplaced branch show up in the same report.
    checkSteps(step, "children", item.place);
    checkSteps(step, "elseChildren", item.place);
  }
}

// The first stage, on the raw JSON, so it can name unknown keys and wrong shapes by their place in
// the draft even when the import fails later.
void DraftChecker::checkShape(const Value::Dict& macro) {
  unknownKeys(macro, macroKeys, "the macro");
  const std::string* name = textAt(macro, "name");
  if (name == nullptr || text::trimmedSpacesAndTabs(*name).empty()) problem("the macro", "It needs a \"name\".");

  for (const Item& item : items(macro, "triggers", "the macro", "trigger")) {
    unknownKeys(*item.object, triggerKeys, item.place);
    const TriggerDefinition* definition = registry_.trigger(*textAt(*item.object, "type"));
    if (definition == nullptr) {
      problem(item.place, "There's no trigger of that type. Use a type from the list of triggers.");
      continue;
    }
    checkParams(*item.object, definition->descriptor.params, item.place);
    const auto& params = definition->descriptor.params;
    // A shortcut can't be finished in the draft, so this is a note rather than a problem.
    if (std::any_of(params.begin(), params.end(),
                    [](const ParamSpec& spec) { return spec.kind.kindCase() == ParamKind::Case::hotkey; })) {
      report_.notes.push_back(definition->descriptor.name +
                              ": the person will need to record the keyboard shortcut in the editor before "
                              "it works.");
    }
  }
  for (const Item& item : items(macro, "conditions", "the macro", "condition")) {
    unknownKeys(*item.object, conditionKeys, item.place);
    const ConditionDefinition* definition = registry_.condition(*textAt(*item.object, "type"));
    if (definition == nullptr) {
      problem(item.place, "There's no condition of that type. Use a type from the list of conditions.");
      continue;
    }
    checkParams(*item.object, definition->descriptor.params, item.place);
  }
  checkSteps(macro, "actions", "the macro");

  // Must come after checkSteps() has gone through the whole tree, since the counts are complete
  // only then.
  for (const auto& [stepName, count] : nameCounts_) {
    if (count > 1) {
      problem(stepPlace(stepName),
              std::to_string(count) + " steps share this name. Give each step a name of its own.");
    }
  }
  auto actions = macro.find("actions");
  // Covers a missing key, a value that isn't a list and an empty list. A list of nothing but
  // unusable items passes here, as items() has already reported each of them.
  if (actions == macro.end() || !actions->second.isList() || actions->second.listPayload()->empty()) {
    problem("the macro", "It has no steps. Put at least one in \"actions\".");
  }
}

// Notes are written even when there are no problems, so the text can begin with "No problems
// found." and still go on to "Worth knowing:".
std::string Report::text() const {
  std::string out;
  if (problems.empty()) {
    out = "No problems found.\n";
  } else if (problems.size() == 1) {
    out = "1 problem to fix:\n";
  } else {
    out = std::to_string(problems.size()) + " problems to fix:\n";
  }
  for (const Problem& problem : problems) out += "- " + problem.line() + "\n";
  if (!notes.empty()) {
    out += "\nWorth knowing:\n";
    for (const std::string& note : notes) out += "- " + note + "\n";
  }
  return out;
}

Report check(std::string_view draft, const Registry& registry,
             const std::optional<std::set<std::string>>& macroIDs, const AppInstalled& appInstalled,
             std::optional<bool> agentScripts, const CancellationToken& cancellation) {
  cancellation.checkCancelled();
  Value parsed;
  try {
    parsed = json::parse(draft, cancellation);
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception&) {
  }
  // A failed parse leaves the value as constructed and ends here, as does a bare number or text
  // such as 42. A list goes on, because checkDocument() has a more fitting message for it.
  if (!parsed.isDict() && !parsed.isList()) {
    DraftChecker checker(registry, appInstalled, cancellation);
    checker.problem("the file", "It isn't valid JSON.");
    return std::move(checker.report());
  }
  return checkDocument(parsed, registry, macroIDs, appInstalled, agentScripts, cancellation);
}

Report checkDocument(const Value& document, const Registry& registry,
                     const std::optional<std::set<std::string>>& macroIDs, const AppInstalled& appInstalled,
                     std::optional<bool> agentScripts, const CancellationToken& cancellation) {
  DraftChecker checker(registry, appInstalled, cancellation);
  Report& report = checker.report();
  cancellation.checkCancelled();
  if (!document.isDict()) {
    checker.problem("the file", "A macro is one JSON object, with \"name\", \"triggers\" and \"actions\".");
    return std::move(report);
  }
  const Value* inner = document.find("macro");
  // An exported document wraps the macro, which is recognised by "format" beside an object under
  // "macro". Without "format" the outer object itself is checked, and "macro" is then reported as
  // an unknown key.
  const Value& object =
      inner != nullptr && inner->isDict() && document.find("format") != nullptr ? *inner : document;
  checker.checkShape(*object.dictPayload());

  std::optional<Macro> macro;
  try {
    macro = MacroExchange::importDocument(object, cancellation);
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception&) {
  }
  if (!macro) {
    // The general message is used only if the first stage found nothing, since its problems tell
    // the agent more about what to change.
    if (report.problems.empty()) checker.problem("the file", "It couldn't be read as a macro.");
    return std::move(report);
  }
  checkDecoded(checker, *macro, registry, macroIDs, agentScripts, cancellation);
  // Moved only after checkDecoded() has read it. A macro in the report doesn't mean the draft
  // passed: problems can stand beside it, so callers must look at both.
  report.macro = std::move(macro);
  // The name refers to the checker's own report, which a plain return would copy; the checker ends
  // here, so its contents can be moved out.
  return std::move(report);
}

}  // namespace brindlet::Authoring
