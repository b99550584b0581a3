/*
 * Lists the values that a place in a macro can reference and turns a reference into the text and
 * kind of its pill. eachOption produces the options in one fixed order: Scope::variables gathers
 * them for a single place and drops repeated tokens, while Scope::Places runs through them once
 * for all steps and records from which place on each is seen. Both describe functions share
 * describeAmong and differ in how they look up a token or step name, so the two lookups must keep
 * choosing the same option. Visibility follows the steps' pre-order.
 */
#include "logic/scope.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "base/enum_table.h"
#include "base/hash_combine.h"
#include "logic/step_list.h"
#include "catalogue/builtin_values.h"
#include "model/template.h"
#include "text/text.h"
#include "model/reference_roots.h"

namespace brindlet {

namespace {

constexpr std::string_view separator = " \u203A ";

using Kind = VariableOption::Kind;
// The one table serves both rawValue and variableOptionKindFromRaw, so a new Kind needs a row
// here.
constexpr EnumTable kindNames{std::to_array<RawText<Kind>>({
    {Kind::trigger, "trigger"},
    {Kind::input, "input"},
    {Kind::local, "local"},
    {Kind::step, "step"},
    {Kind::global, "global"},
    {Kind::builtin, "builtin"},
})};

// root begins the token, group is the heading in a picker, and source is the owner shown in the
// pill.
struct BuiltinRoot {
  std::string_view root;
  std::string_view group;
  std::string_view source;
};

// Each root must be one that BuiltinValues::specs knows, since eachOption dereferences its result
// directly. The order here is the order of listing.
constexpr BuiltinRoot builtinRoots[] = {
    {ReferenceRoots::now, "Date and Time", "Now"},
    {ReferenceRoots::macro, "This Macro", "Macro"},
    {ReferenceRoots::computer, "This Computer", "Computer"},
};

// Joins the half-open range from `from` up to but not including `to`: parts a, b, c with 1, 3 and
// "." give "b.c". An empty range gives an empty string.
std::string joined(const std::vector<std::string>& parts, std::size_t from, std::size_t to,
                   std::string_view glue) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += glue;
    out += parts[i];
  }
  return out;
}

// The steps in pre-order, as flattened lists them, without copying them.
std::vector<const Step*> inPreOrder(const std::vector<Step>& steps) {
  std::vector<const Step*> ordered;
  StepList::visit(steps, [&](const Step& step) { ordered.push_back(&step); });
  return ordered;
}

// Collects options, keeping the first of each token.
class Listing {
 public:
  void add(VariableOption option) {
    // The set keeps its own copy of the token, so the option can be moved afterwards. Tokens are
    // compared canonically, so two encodings of the same accented name count as one, in line with
    // the NFC keys in Places.
    if (tokens_.insert(option.token).second) options_.push_back(std::move(option));
  }
  std::vector<VariableOption> take() { return std::move(options_); }

 private:
  std::set<std::string, text::CanonicalLess> tokens_;
  std::vector<VariableOption> options_;
};

// Display titles of steps: the trimmed label, else the action's name, numbered among the
// macro's steps of the same type when there are several.
class StepTitles {
 public:
  explicit StepTitles(const std::vector<const Step*>& flattened) {
    for (const Step* step : flattened) {
      // Labelled steps are counted too: if the second of three steps of a type has a label, the
      // others are still numbered 1 and 3.
      positions_[step->id] = ++counts_[step->type];
    }
  }

  std::string title(const Step& step, const ActionDescriptor& descriptor) const {
    const std::string_view label = text::trimmedWhitespaceAndNewlines(step.label);
    if (!label.empty()) return std::string(label);
    if (counts_.at(step.type) < 2) return descriptor.name;
    return descriptor.name + " " + text::formatNumber(positions_.at(step.id));
  }

 private:
  std::map<std::string, int> counts_;
  std::map<Uuid, int> positions_;
};

// The options of the steps in pre-order, up to the step `before` (all of them when no step has
// that id), each handed on with its step's place in that order.
template <typename Add>
void listSteps(const std::vector<const Step*>& steps, const std::optional<Uuid>& before, const Registry& registry,
               Add add) {
  // Built from all the steps, not just those before `before`, so that a step keeps the same number
  // in its title at every place.
  const StepTitles titles(steps);
  for (std::size_t place = 0; place < steps.size(); ++place) {
    const Step& step = *steps[place];
    // An empty `before` equals no id, so the loop then runs through all steps.
    if (step.id == before) break;
    const ActionDefinition* action = registry.action(step.type);
    // A step of an unknown type offers nothing but still takes up a place, which keeps places in
    // step with the indexes that Places stores.
    if (!action) continue;
    if (step.type == "setVariable") {
      const auto name = step.params.find("name");
      // With a usable name the step offers that variable instead of its declared outputs;
      // otherwise it falls through and is treated like any other step.
      if (name != step.params.end() && Template::isIdentifier(name->second.stringValue())) {
        const std::string variable = name->second.stringValue();
        add({.token = variable,
             .label = variable,
             .group = "Variables",
             .kind = VariableOption::Kind::local,
             .source = "",
             .shortLabel = std::nullopt,
             .title = std::nullopt},
            place);
        continue;
      }
    }
    // Globals are listed from globalNames instead, and are seen at every place whatever the order
    // of the steps.
    if (step.type == "setGlobal") continue;
    const ActionDescriptor& descriptor = action->descriptor;
    for (const OutputSpec& output : descriptor.outputs) {
      add({.token = step.name + "." + output.key,
           .label = output.label,
           .group = descriptor.name + " \u2013 " + step.name,
           .kind = VariableOption::Kind::step,
           .source = step.name,
           .shortLabel = output.name(),
           .title = titles.title(step, descriptor)},
          place);
    }
  }
}

// Every option of a place in the pickers' order, repeats included: trigger values and inputs,
// then (given steps, which may be none) the steps' options with their places, then globals and
// built-in values.
template <typename Add>
void eachOption(const Macro& macro, const std::optional<std::vector<const Step*>>& steps,
                const std::optional<Uuid>& before, const Registry& registry,
                const std::vector<std::string>& globalNames, Add add) {
  using Kind = VariableOption::Kind;
  // Passing no place marks an option that depends on no step and is therefore seen everywhere.
  const auto always = [&](VariableOption option) { add(std::move(option), std::nullopt); };
  always({.token = "trigger.name", .label = "Name", .group = "Trigger", .kind = Kind::trigger,
          .source = "Trigger", .shortLabel = std::nullopt, .title = std::nullopt});
  always({.token = "trigger.firedAt", .label = "Time it fired", .group = "Trigger",
          .kind = Kind::trigger, .source = "Trigger", .shortLabel = std::nullopt,
          .title = std::nullopt});
  // Triggers that share an output key produce the same token more than once, and an output may
  // repeat the two tokens above; the callers keep the first.
  for (const TriggerConfig& trigger : macro.triggers) {
    const TriggerDefinition* definition = registry.trigger(trigger.type);
    if (!definition) continue;
    for (const OutputSpec& output : definition->descriptor.outputs) {
      always({.token = "trigger." + output.key, .label = output.label, .group = "Trigger",
              .kind = Kind::trigger, .source = "Trigger", .shortLabel = output.name(),
              .title = std::nullopt});
    }
  }
  for (const MacroInput& input : macro.inputs) {
    if (!Template::isIdentifier(input.name)) continue;
    always({.token = "input." + input.name, .label = input.name, .group = "Macro Inputs",
            .kind = Kind::input, .source = "Input", .shortLabel = std::nullopt,
            .title = std::nullopt});
  }
  if (steps) {
    listSteps(*steps, before, registry,
              [&](VariableOption option, std::size_t place) { add(std::move(option), place); });
  }

  std::vector<std::string> globals = globalNames;
  // Works on a copy, as the caller's list is const. The sort is stable so that, among canonically
  // equal names, the one given first stays first and is the one kept.
  std::stable_sort(globals.begin(), globals.end(), [](const auto& a, const auto& b) {
    return text::canonicalCompare(a, b) < 0;
  });
  for (const std::string& name : globals) {
    if (!Template::isIdentifier(name)) continue;
    always({.token = "global." + name, .label = name, .group = "Global Variables",
            .kind = Kind::global, .source = "Global", .shortLabel = std::nullopt,
            .title = std::nullopt});
  }
  for (const BuiltinRoot& root : builtinRoots) {
    for (const OutputSpec& value : *BuiltinValues::specs(root.root)) {
      always({.token = std::string(root.root) + "." + value.key, .label = value.label,
              .group = std::string(root.group), .kind = Kind::builtin,
              .source = std::string(root.source), .shortLabel = value.name(),
              .title = std::nullopt});
    }
  }
}

// How a reference shows, given the first option of a token (`withToken`) and the first step
// option of a step's name (`stepNamed`) among the options of its place.
template <typename WithToken, typename StepNamed>
ReferenceDisplay describeAmong(std::string_view reference, WithToken withToken, StepNamed stepNamed) {
  // The checks run from the most to the least specific: the exact token, the longest listed
  // prefix, an unlisted global, a step's error, and last the bare reference without a kind.
  // Reordering them would change which pill wins.
  if (const VariableOption* exact = withToken(reference)) {
    return {exact->pillText(), exact->kind};
  }

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= reference.size()) {
    std::size_t point = reference.find('.', start);
    if (point == std::string_view::npos) point = reference.size();
    // Empty segments are dropped, so "a..b" splits into a and b.
    if (point > start) parts.emplace_back(reference.substr(start, point - start));
    start = point + 1;
  }
  // Tries the longest prefix first. For "fetch.body.items.0" that is "fetch.body.items", then
  // "fetch.body"; if the latter shows as "Fetch › Body", the result is "Fetch › Body › items › 0".
  // The size check keeps an empty list from wrapping around to a huge n.
  for (std::size_t n = parts.size() > 0 ? parts.size() - 1 : 0; n >= 1; --n) {
    if (const VariableOption* owner = withToken(joined(parts, 0, n, "."))) {
      return {owner->pillText() + std::string(separator) + joined(parts, n, parts.size(), separator),
              owner->kind};
    }
  }
  if (parts.size() >= 2 && parts[0] == ReferenceRoots::global) {
    return {"Global" + std::string(separator) + joined(parts, 1, parts.size(), separator),
            VariableOption::Kind::global};
  }
  // "error" is not among the options listed here, so the step is found through its first listed
  // output, which supplies the title. A step with no listed output in view is not recognised.
  if (parts.size() == 2 && parts[1] == "error") {
    if (const VariableOption* option = stepNamed(parts[0])) {
      return {(option->title ? *option->title : parts[0]) + std::string(separator) + "Error",
              VariableOption::Kind::step};
    }
  }
  return {std::string(reference), std::nullopt};
}

}  // namespace

std::string VariableOption::pillText() const {
  const std::string& base = shortLabel ? *shortLabel : label;
  // A trigger value has a source but shows without it. A stored global gives "Global › count", the
  // same form describeAmong builds for one that is no longer listed.
  if (source.empty() || kind == Kind::trigger) return base;
  return (title ? *title : source) + std::string(separator) + base;
}

// Mixes in every field that operator== compares. Places::seenBy relies on this to notice any
// difference in what two places see, so a new field must be added here too.
std::size_t VariableOption::hash() const {
  const std::hash<std::string> h;
  std::size_t seed = h(token);
  for (const std::string* field : {&label, &group, &source}) seed = hashCombine(seed, h(*field));
  seed = hashCombine(seed, static_cast<std::size_t>(kind));
  for (const auto* field : {&shortLabel, &title}) {
    // An absent field mixes in 0 and a present one its hash plus one, to tell a missing text from
    // an empty one.
    seed = hashCombine(seed, *field ? h(**field) + 1 : 0);
  }
  return seed;
}

std::string_view rawValue(VariableOption::Kind kind) { return kindNames.rawValue(kind); }

std::optional<VariableOption::Kind> variableOptionKindFromRaw(std::string_view text) { return kindNames.fromRaw(text); }

ReferenceDisplay ReferenceDisplay::describe(std::string_view reference,
                                            const std::vector<VariableOption>& options) {
  return describeAmong(
      reference,
      [&](std::string_view token) -> const VariableOption* {
        for (const VariableOption& option : options) {
          if (text::canonicallyEqual(option.token, token)) return &option;
        }
        return nullptr;
      },
      [&](std::string_view name) -> const VariableOption* {
        for (const VariableOption& option : options) {
          // Step names are compared byte for byte, unlike tokens; the stepsByName_ lookup in
          // Places does the same.
          if (option.kind == VariableOption::Kind::step && option.source == name) return &option;
        }
        return nullptr;
      });
}

std::vector<VariableOption> Scope::variables(const Macro& macro, const std::optional<Uuid>& before,
                                             const Registry& registry,
                                             const std::vector<std::string>& globalNames) {
  Listing listing;
  const std::optional<std::vector<const Step*>> steps =
      before ? std::optional(inPreOrder(macro.actions)) : std::nullopt;
  eachOption(macro, steps, before, registry, globalNames,
             [&](VariableOption option, std::optional<std::size_t>) { listing.add(std::move(option)); });
  return listing.take();
}

Scope::Places::Places(const Macro& macro, const Registry& registry, const std::vector<std::string>& globalNames) {
  const std::vector<const Step*> steps = inPreOrder(macro.actions);
  stepCount_ = steps.size();
  // Should an id occur twice, the first place is kept, just as listSteps stops at the first step
  // with that id.
  for (std::size_t place = 0; place < steps.size(); ++place) places_.try_emplace(steps[place]->id, place);
  // No `before` is given, so all steps are listed; what each place sees is recorded in `from`
  // instead of by cutting the list short.
  eachOption(macro, steps, std::nullopt, registry, globalNames,
             [&](VariableOption option, std::optional<std::size_t> place) {
               Firsts& firsts = byToken_[text::nfc(option.token)];
               const std::size_t index = options_.size();
               if (!place) {
                 // Seen everywhere: ahead of the steps' options when listed before them.
                 std::optional<std::size_t>& slot = firsts.step ? firsts.after : firsts.before;
                 // A slot is filled once, so later repeats never replace the first option.
                 if (!slot) slot = index;
               } else if (!firsts.before && !firsts.step) {
                 // The first of its token, so it is listed wherever its step is seen.
                 firsts.step = index;
                 // Options that repeat an earlier token are left out, because the list that
                 // ReferenceDisplay::describe searches has no repeats either.
                 if (option.kind == VariableOption::Kind::step) stepsByName_.try_emplace(option.source, index);
               }
               // Outputs of the step at place 2 get 3, so neither that step nor the ones before it
               // see them. Repeats are stored as well, which keeps the indexes in listing order.
               options_.push_back({std::move(option), place ? *place + 1 : 0});
             });
  // Each option counted from the first place that sees it on, mixed with where it is listed.
  seen_.assign(stepCount_ + 1, 0);
  for (std::size_t index = 0; index < options_.size(); ++index) {
    // Ties the hash to the position, so the same options in another order give another sum. Adding
    // 1 keeps the first position from mixing with 0; unsigned overflow simply wraps.
    const std::size_t listed = (index + 1) * 0x9e3779b97f4a7c15ULL;
    seen_[options_[index].from] += (options_[index].option.hash() ^ listed) * 0xff51afd7ed558ccdULL;
  }
  // Running totals turn "first seen here" into "all seen here". With three steps and amounts a, b
  // from place 0 and c from place 2, {a+b, 0, c, 0} becomes {a+b, a+b, a+b+c, a+b+c}, so the first
  // two steps share a number.
  for (std::size_t place = 1; place < seen_.size(); ++place) seen_[place] += seen_[place - 1];
}

std::size_t Scope::Places::seenBy(const Uuid& step) const {
  const auto found = places_.find(step);
  // An unknown id reads the last slot, past every step, which matches listSteps running to the end
  // when no step has the id.
  return seen_[found != places_.end() ? found->second : stepCount_];
}

ReferenceDisplay Scope::Places::describe(std::string_view reference, const std::optional<Uuid>& before) const {
  // A step sees the options of the steps before it; a trigger or condition sees none.
  std::size_t seen = 0;
  if (before) {
    const auto found = places_.find(*before);
    seen = found != places_.end() ? found->second : stepCount_;
  }
  const auto visible = [&](std::optional<std::size_t> index) -> const VariableOption* {
    if (!index) return nullptr;
    const Placed& placed = options_[*index];
    return placed.from <= seen ? &placed.option : nullptr;
  };
  return describeAmong(
      reference,
      [&](std::string_view token) -> const VariableOption* {
        const auto found = byToken_.find(text::nfc(token));
        if (found == byToken_.end()) return nullptr;
        const Firsts& firsts = found->second;
        if (firsts.before) return &options_[*firsts.before].option;
        // If a step at place 2 offers a token that a global listed later also has, places 0 to 2
        // get the global and those from 3 on get the step's option.
        if (const VariableOption* step = visible(firsts.step)) return step;
        return firsts.after ? &options_[*firsts.after].option : nullptr;
      },
      [&](std::string_view name) -> const VariableOption* {
        // Checking the first output of that name is enough: `from` only grows along the steps'
        // options, so if the first is not yet visible, no later one is.
        const auto found = stepsByName_.find(std::string(name));
        return found != stepsByName_.end() ? visible(found->second) : nullptr;
      });
}

}  // namespace brindlet
