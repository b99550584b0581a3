/*
 * Changes a macro's step tree through StepList and keeps names and references in order around it.
 * Edits first look up and check what they need and only then remove or insert, so a refused edit
 * has touched nothing. New names come from uniqueStepName(), wanted ones from sanitizeName() plus
 * a number when taken. Pointers from StepList::find() lead into the macro's own tree, so they must
 * not be used once a step has been removed or the list replaced.
 */
#include "logic/macro_editing.h"

#include <algorithm>
#include <set>
#include <vector>

#include "logic/step_list.h"
#include "model/template.h"
#include "text/text.h"

namespace brindlet {

namespace {

std::vector<Uuid> treeIds(const Step& step) {
  std::vector<Uuid> ids;
  for (const Step& inside : StepList::flattened({step})) ids.push_back(inside.id);
  return ids;
}

bool holds(const std::vector<Uuid>& ids, Uuid id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Whether target is the step itself or anywhere inside it.
bool isWithin(const Step& step, Uuid target) { return holds(treeIds(step), target); }

// The names of the steps; canonically equivalent spellings are one name.
std::set<std::string, text::CanonicalLess> stepNames(const Macro& macro, std::optional<Uuid> excluding) {
  // The excluded step's own name does not count as taken, so a step can keep its name when it is
  // renamed.
  std::set<std::string, text::CanonicalLess> names;
  for (const Step& step : StepList::flattened(macro.actions)) {
    if (excluding && step.id == *excluding) continue;
    names.insert(step.name);
  }
  return names;
}

std::string numbered(std::string_view stem, int n) {
  return std::string(stem) + text::formatNumber(n);
}

// Appends step at the end of the top-level list or of the parent's branch; false when no step
// has the parent's id.
bool appendStep(Macro& macro, Step step, std::optional<Uuid> parent, Branch branch) {
  if (!parent) {
    macro.actions.push_back(std::move(step));
    return true;
  }
  return StepList::update(macro.actions, *parent, [&](Step& owner) {
    (branch == Branch::main ? owner.children : owner.elseChildren).push_back(std::move(step));
  });
}

// Copies a step from the top down, naming each copy against scratch, which collects the copies
// made so far. With pick1 and pick2 taken, a copied "pick" step becomes pick3 and one nested in it
// pick4.
Step cloned(const Step& source, Macro& scratch, const Registry& registry) {
  Step copy = source;
  copy.id = Uuid::random();
  const ActionDefinition* action = registry.action(source.type);
  copy.name = uniqueStepName(scratch, action ? action->descriptor.namePrefix : "step");
  // Must come before the children are cloned, or a child of the same type could get the same name.
  scratch.actions.push_back(copy);
  // The copied children still carry the old ids and names, so they are dropped and rebuilt one by
  // one.
  copy.children.clear();
  for (const Step& child : source.children) copy.children.push_back(cloned(child, scratch, registry));
  copy.elseChildren.clear();
  for (const Step& child : source.elseChildren) {
    copy.elseChildren.push_back(cloned(child, scratch, registry));
  }
  return copy;
}

// A text with every reference whose first part is from rewritten to begin with to; a text
// without "{{" stays exactly as it is.
std::string renamingReferences(const std::string& text, const std::string& from,
                               const std::string& to) {
  if (text.find("{{") == std::string::npos) return text;
  return Template::mapReferences(text, [&](const Template::Path& path) {
    Template::Path renamed = path;
    // Only the first part names the step: renaming pick1 to shade turns pick1.colour into
    // shade.colour and leaves the key alone.
    if (!renamed.empty() && text::canonicallyEqual(renamed.front(), from)) renamed.front() = to;
    return renamed;
  });
}

}  // namespace

// Works character by character on the trimmed text: "my step" becomes "my_step", "2nd" becomes
// "_2nd", and a blank text becomes "step".
std::string sanitizeName(std::string_view text) {
  std::string name;
  for (std::string_view character : text::characters(text::trimmedSpacesAndTabs(text))) {
    const bool kept = character == "_" || text::startsWithLetter(character) ||
                      text::startsWithNumber(character);
    name += kept ? character : std::string_view("_");
  }
  if (name.empty()) return "step";
  const std::string_view first = text::characters(name).front();
  if (first != "_" && !text::startsWithLetter(first)) name.insert(0, "_");
  // Tested last, on the finished name, so that a reserved word produced by the earlier steps is
  // caught too.
  if (std::find(reservedNames.begin(), reservedNames.end(), name) != reservedNames.end()) {
    name += '_';
  }
  return name;
}

std::string uniqueStepName(const Macro& macro, std::string_view prefix,
                           std::optional<Uuid> excluding) {
  const auto taken = stepNames(macro, excluding);
  // Ends because a macro has finitely many names; gaps are filled, so with pick1 and pick3 taken
  // the answer is pick2.
  for (int n = 1;; ++n) {
    std::string candidate = numbered(prefix, n);
    if (!taken.contains(candidate)) return candidate;
  }
}

std::optional<Step> addStep(Macro& macro, std::string_view type, const Registry& registry,
                            std::optional<Uuid> parent, Branch branch) {
  const ActionDefinition* action = registry.action(type);
  if (!action) return std::nullopt;
  Step step;
  step.type = std::string(type);
  for (const ParamSpec& param : action->descriptor.params) {
    step.params.insert_or_assign(param.key, param.defaultValue);
  }
  // The name is chosen before the step is added, while the macro holds only the other steps.
  step.name = uniqueStepName(macro, action->descriptor.namePrefix);
  appendStep(macro, step, parent, branch);
  return step;
}

void removeStep(Macro& macro, Uuid id) { StepList::remove(macro.actions, id); }

void moveStepBefore(Macro& macro, Uuid id, Uuid target) {
  if (id == target) return;
  const Step* step = StepList::find(macro.actions, id);
  // A target inside the moved step would leave the tree along with it, and a missing target would
  // leave nowhere to put the step back, so both are ruled out before the removal.
  if (!step || isWithin(*step, target) || !StepList::find(macro.actions, target)) return;
  auto moved = StepList::remove(macro.actions, id);
  StepList::insert(macro.actions, std::move(*moved), target, false);
}

void moveStepOnto(Macro& macro, Uuid id, Uuid target) {
  if (id == target) return;
  const Step* step = StepList::find(macro.actions, id);
  if (!step || isWithin(*step, target)) return;
  std::vector<Uuid> order;
  // Positions are read from the flattened tree before the step is taken out. In A, B, C, dropping
  // A onto C gives B, C, A, and dropping C onto A gives C, A, B.
  for (const Step& each : StepList::flattened(macro.actions)) order.push_back(each.id);
  const auto from = std::find(order.begin(), order.end(), id);
  const auto to = std::find(order.begin(), order.end(), target);
  if (from == order.end() || to == order.end()) return;
  auto moved = StepList::remove(macro.actions, id);
  StepList::insert(macro.actions, std::move(*moved), target, from < to);
}

void moveStepToEnd(Macro& macro, Uuid id, std::optional<Uuid> parent,
                   Branch branch) {
  const Step* step = StepList::find(macro.actions, id);
  if (!step) return;
  // The parent must exist outside the moved step; otherwise the step would be removed and then
  // have no branch to go to.
  if (parent && (isWithin(*step, *parent) || !StepList::find(macro.actions, *parent))) return;
  auto moved = StepList::remove(macro.actions, id);
  appendStep(macro, std::move(*moved), parent, branch);
}

void shiftStep(Macro& macro, Uuid id, int offset) {
  StepList::shift(macro.actions, id, offset);
}

std::optional<Step> duplicateStep(Macro& macro, Uuid id, const Registry& registry) {
  const Step* step = StepList::find(macro.actions, id);
  if (!step) return std::nullopt;
  // Names are tried out in a copy, so step keeps pointing into an unchanged tree until the
  // finished copy is inserted.
  Macro scratch = macro;
  Step copy = cloned(*step, scratch, registry);
  StepList::insert(macro.actions, copy, id, true);
  return copy;
}

std::string renameStep(Macro& macro, Uuid id, std::string_view wanted) {
  const Step* step = StepList::find(macro.actions, id);
  if (!step) return std::string(wanted);
  // Copied because the list that step points into is replaced below, while the old name is still
  // needed for the references.
  const std::string oldName = step->name;
  const std::string stem = sanitizeName(wanted);
  const auto others = stepNames(macro, id);
  std::string name = stem;
  // Numbering starts at 2, since the bare name counts as the first: with "pick" taken by another
  // step, the result is "pick2".
  for (int n = 2; others.contains(name); ++n) name = numbered(stem, n);
  if (text::canonicallyEqual(name, oldName)) return oldName;
  // References in all steps' parameters change together with the name; changing only one of the
  // two would leave references that lead to no step.
  macro.actions = StepList::mapParams(macro.actions, [&](const Value& value) {
    return value.mapStrings(
        [&](const std::string& text) { return renamingReferences(text, oldName, name); });
  });
  StepList::update(macro.actions, id, [&](Step& renamed) { renamed.name = name; });
  return name;
}

}  // namespace brindlet
