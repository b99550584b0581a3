#include "logic/scope.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <span>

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

using OptionKind = VariableOption::Kind;
constexpr EnumTable kindNames{std::to_array<RawText<OptionKind>>({
    {OptionKind::trigger, "trigger"},
    {OptionKind::input, "input"},
    {OptionKind::local, "local"},
    {OptionKind::step, "step"},
    {OptionKind::global, "global"},
    {OptionKind::builtin, "builtin"},
})};

struct BuiltinRoot {
  std::string_view root;
  std::string_view group;
  std::string_view source;
};

constexpr BuiltinRoot builtinRoots[] = {
    {ReferenceRoots::now, "Date and Time", "Now"},
    {ReferenceRoots::macro, "This Macro", "Macro"},
    {ReferenceRoots::computer, "This Mac", "Mac"},
};

// Collects options, keeping the first of each token.
class Listing {
 public:
  void add(VariableOption option) {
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
  explicit StepTitles(const std::vector<Step>& flattened) {
    for (const Step& step : flattened) {
      positions_[step.id] = ++counts_[step.type];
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

void listSteps(Listing& listing, const Macro& macro, const Uuid& before,
               const Registry& registry) {
  const std::vector<Step> steps = StepList::flattened(macro.actions);
  const StepTitles titles(steps);
  for (const Step& step : steps) {
    if (step.id == before) break;
    const ActionDefinition* action = registry.action(step.type);
    if (!action) continue;
    if (step.type == "setVariable") {
      const auto name = step.params.find("name");
      if (name != step.params.end() && Template::isIdentifier(name->second.stringValue())) {
        const std::string variable = name->second.stringValue();
        listing.add({.token = variable,
                     .label = variable,
                     .group = "Variables",
                     .kind = VariableOption::Kind::local,
                     .source = "",
                     .shortLabel = std::nullopt,
                     .title = std::nullopt});
        continue;
      }
    }
    if (step.type == "setGlobal") continue;
    const ActionDescriptor& descriptor = action->descriptor;
    for (const OutputSpec& output : descriptor.outputs) {
      listing.add({.token = step.name + "." + output.key,
                   .label = output.label,
                   .group = descriptor.name + " \u2013 " + step.name,
                   .kind = VariableOption::Kind::step,
                   .source = step.name,
                   .shortLabel = output.name(),
                   .title = titles.title(step, descriptor)});
    }
  }
}

}  // namespace

std::string VariableOption::pillText() const {
  const std::string& base = shortLabel ? *shortLabel : label;
  if (source.empty() || kind == OptionKind::trigger) return base;
  return (title ? *title : source) + std::string(separator) + base;
}

std::size_t VariableOption::hash() const {
  const std::hash<std::string> h;
  std::size_t seed = h(token);
  for (const std::string* field : {&label, &group, &source}) seed = hashCombine(seed, h(*field));
  seed = hashCombine(seed, static_cast<std::size_t>(kind));
  for (const auto* field : {&shortLabel, &title}) {
    seed = hashCombine(seed, *field ? h(**field) + 1 : 0);
  }
  return seed;
}

std::string_view rawValue(VariableOption::Kind kind) { return kindNames.rawValue(kind); }

std::optional<VariableOption::Kind> variableOptionKindFromRaw(std::string_view text) { return kindNames.fromRaw(text); }

ReferenceDisplay ReferenceDisplay::describe(std::string_view reference,
                                            const std::vector<VariableOption>& options) {
  const auto withToken = [&](std::string_view token) -> const VariableOption* {
    for (const VariableOption& option : options) {
      if (text::canonicallyEqual(option.token, token)) return &option;
    }
    return nullptr;
  };
  if (const VariableOption* exact = withToken(reference)) {
    return {exact->pillText(), exact->kind};
  }

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= reference.size()) {
    std::size_t point = reference.find('.', start);
    if (point == std::string_view::npos) point = reference.size();
    if (point > start) parts.emplace_back(reference.substr(start, point - start));
    start = point + 1;
  }
  for (std::size_t n = parts.size() > 0 ? parts.size() - 1 : 0; n >= 1; --n) {
    if (const VariableOption* owner = withToken(text::joined(std::span(parts).first(n), "."))) {
      return {owner->pillText() + std::string(separator) +
                  text::joined(std::span(parts).subspan(n), separator),
              owner->kind};
    }
  }
  if (parts.size() >= 2 && parts[0] == ReferenceRoots::global) {
    return {"Global" + std::string(separator) + text::joined(std::span(parts).subspan(1), separator),
            VariableOption::Kind::global};
  }
  if (parts.size() == 2 && parts[1] == "error") {
    for (const VariableOption& option : options) {
      if (option.kind == VariableOption::Kind::step && option.source == parts[0]) {
        return {(option.title ? *option.title : parts[0]) + std::string(separator) + "Error",
                VariableOption::Kind::step};
      }
    }
  }
  return {std::string(reference), std::nullopt};
}

std::vector<VariableOption> Scope::variables(const Macro& macro, const std::optional<Uuid>& before,
                                             const Registry& registry,
                                             const std::vector<std::string>& globalNames) {
  using OptionKind = VariableOption::Kind;
  Listing listing;
  listing.add({.token = "trigger.name", .label = "Name", .group = "Trigger", .kind = OptionKind::trigger,
               .source = "Trigger", .shortLabel = std::nullopt, .title = std::nullopt});
  listing.add({.token = "trigger.firedAt", .label = "Time it fired", .group = "Trigger",
               .kind = OptionKind::trigger, .source = "Trigger", .shortLabel = std::nullopt,
               .title = std::nullopt});
  for (const TriggerConfig& trigger : macro.triggers) {
    const TriggerDefinition* definition = registry.trigger(trigger.type);
    if (!definition) continue;
    for (const OutputSpec& output : definition->descriptor.outputs) {
      listing.add({.token = "trigger." + output.key, .label = output.label, .group = "Trigger",
                   .kind = OptionKind::trigger, .source = "Trigger", .shortLabel = output.name(),
                   .title = std::nullopt});
    }
  }
  for (const MacroInput& input : macro.inputs) {
    if (!Template::isIdentifier(input.name)) continue;
    listing.add({.token = "input." + input.name, .label = input.name, .group = "Macro Inputs",
                 .kind = OptionKind::input, .source = "Input", .shortLabel = std::nullopt,
                 .title = std::nullopt});
  }
  if (before) listSteps(listing, macro, *before, registry);

  std::vector<std::string> globals = globalNames;
  std::stable_sort(globals.begin(), globals.end(), [](const auto& a, const auto& b) {
    return text::canonicalCompare(a, b) < 0;
  });
  for (const std::string& name : globals) {
    if (!Template::isIdentifier(name)) continue;
    listing.add({.token = "global." + name, .label = name, .group = "Global Variables",
                 .kind = OptionKind::global, .source = "Global", .shortLabel = std::nullopt,
                 .title = std::nullopt});
  }
  for (const BuiltinRoot& root : builtinRoots) {
    for (const OutputSpec& value : *BuiltinValues::specs(root.root)) {
      listing.add({.token = std::string(root.root) + "." + value.key, .label = value.label,
                   .group = std::string(root.group), .kind = OptionKind::builtin,
                   .source = std::string(root.source), .shortLabel = value.name(),
                   .title = std::nullopt});
    }
  }
  return listing.take();
}

}  // namespace brindlet
