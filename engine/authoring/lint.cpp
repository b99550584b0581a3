/*
 * Judges a macro without running it and returns sentences about its faults, grouped by the id of
 * the trigger, condition or step concerned. One walk first gathers what the triggers and inputs
 * provide and which steps exist, then checks the conditions, then the steps in pre-order. The
 * names usable in references grow as that walk advances, so its order decides which references are
 * accepted. Each reference found in a setting is judged on its own against those gathered names.
 */
#include "authoring/lint.h"

#include <algorithm>
#include <utility>

#include "authoring/blank.h"
#include "base/app_info.h"
#include "logic/known_values.h"
#include "logic/step_list.h"
#include "catalogue/builtin_values.h"
#include "model/template.h"

namespace brindlet::Lint {

namespace {

using Path = Value::Path;
using Names = std::set<std::string, std::less<>>;

// The names a step's references may use: the steps before it and the variables set anywhere,
// looked up in both rather than copied together for every step.
struct Scope {
  // Both are references to the sets that run() keeps growing, so a Scope is made afresh for each
  // step and must not outlive that walk.
  const Names& earlier;
  const Names& locals;
  bool contains(const std::string& name) const { return earlier.contains(name) || locals.contains(name); }
};

std::string quotedName(std::string_view name) { return "\u201C" + std::string(name) + "\u201D"; }

// Good for one run: run() moves the findings out. It keeps references to its arguments, which must
// outlive it, and the memory may be null.
class Linter {
 public:
  Linter(const Macro& macro, const Registry& registry, const std::optional<std::set<std::string>>& macroIDs,
         const CancellationToken& cancellation, ReferenceMemory* memory)
      : macro_(macro), registry_(registry), macroIDs_(macroIDs), cancellation_(cancellation), memory_(memory) {}

  std::map<Uuid, std::vector<std::string>> run() {
    // These three are accepted whatever the triggers are. The outputs of all known triggers join
    // them in one set, so a value passes if at least one trigger provides it.
    triggerValues_ = {"type", "name", "firedAt"};
    for (const TriggerConfig& trigger : macro_.triggers) checkTrigger(trigger);
    for (const MacroInput& input : macro_.inputs) inputNames_.insert(input.name);
    StepList::visit(macro_.actions, [this](const Step& step) { steps_.push_back(&step); });
    // When two steps share a name the first in pre-order is kept, and references to that name are
    // judged by its outputs.
    for (const Step* step : steps_) stepsByName_.try_emplace(step->name, step);
    for (const ConditionConfig& condition : macro_.conditions) checkCondition(condition);
    Names earlier, locals;
    for (const Step* each : steps_) {
      cancellation_.checkCancelled();
      const Step& step = *each;
      // A step is checked before its own name is added, so it can't refer to itself. Pre-order
      // puts a containing step before its children, so they can refer to it. With shell1 followed
      // by notify1, notify1 may use shell1 but not the reverse.
      checkStep(step, earlier, locals);
      earlier.insert(step.name);
      // A variable becomes usable only after the step that sets it, and only if its name is an
      // identifier.
      if (step.type == "setVariable") {
        auto name = step.params.find("name");
        if (name != step.params.end() && Template::isIdentifier(name->second.stringValue())) {
          locals.insert(name->second.stringValue());
        }
      }
    }
    if (memory_ != nullptr) memory_->settle();
    return std::move(found_);
  }

 private:
  void add(const Uuid& id, std::string text) {
    // An entry is created only when there is something to say, so an item without findings is
    // absent from the result. The same sentence from two settings is kept once.
    std::vector<std::string>& list = found_[id];
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
  }

  void checkRequired(const Uuid& id, const std::vector<ParamSpec>& specs, const Value::Dict& params) {
    for (const ParamSpec& spec : specs) {
      if (!spec.required || !spec.applies(params, specs)) continue;
      auto given = params.find(spec.key);
      // The default stands in only when the key is missing, so a required setting with a usable
      // default can be left out, while one given as blank is still reported.
      const Value& value = given == params.end() ? spec.defaultValue : given->second;
      if (Authoring::isBlank(value)) add(id, quotedName(spec.label) + " needs a value");
    }
  }

  void checkTrigger(const TriggerConfig& trigger) {
    const TriggerDefinition* definition = registry_.trigger(trigger.type);
    // Without a definition the outputs are unknown and aren't added, so references to them are
    // reported as well.
    if (definition == nullptr) {
      add(trigger.id, "This trigger isn't available. The plugin or app that provides it may be missing.");
      return;
    }
    for (const OutputSpec& output : definition->descriptor.outputs) triggerValues_.insert(output.key);
    checkRequired(trigger.id, definition->descriptor.params, trigger.params);
  }

  void checkCondition(const ConditionConfig& condition) {
    const ConditionDefinition* definition = registry_.condition(condition.type);
    if (definition == nullptr) {
      add(condition.id, "This condition isn't available in this version");
      return;
    }
    checkRequired(condition.id, definition->descriptor.params, condition.params);
    checkReferences(condition.id, condition.params, nullptr, {});
  }

  // Whether a setting names a macro that is not among the ones that exist.
  bool namesDeletedMacro(const Value::Dict& params, std::string_view key) const {
    auto setting = params.find(key);
    if (!macroIDs_ || setting == params.end()) return false;
    const std::string text = setting->second.stringValue();
    if (text.empty()) return false;
    // Runs find their macro by id in either case.
    const std::optional<Uuid> id = Uuid::parse(text);
    // A readable id is rewritten in Uuid's own form before the lookup, so the case it was typed in
    // doesn't matter. Text that isn't an id is looked up as written.
    return !macroIDs_->contains(id ? id->string() : text);
  }

  void checkStep(const Step& step, const Names& earlier, const Names& locals) {
    const ActionDefinition* definition = registry_.action(step.type);
    if (definition == nullptr) {
      add(step.id, "This action isn't available. The plugin or app that provides it may be missing.");
      return;
    }
    const std::string app(AppInfo::name);
    checkRequired(step.id, definition->descriptor.params, step.params);
    if (step.type == "setVariable") {
      auto name = step.params.find("name");
      if (name != step.params.end() && reservedNames().contains(name->second.stringValue())) {
        add(step.id, quotedName(name->second.stringValue()) + " is the name of values " + app +
                         " provides. Give the variable another name");
      }
    }
    // judge resolves these roots before it looks at steps or variables, so a reference to a step
    // with such a name would find the provided values instead.
    if (reservedNames().contains(step.name)) {
      add(step.id, "A step can't be called " + quotedName(step.name) + ": that's the name of values " +
                       app + " provides");
    }
    if (step.type == "runMacro" && namesDeletedMacro(step.params, "macro")) {
      add(step.id, "The macro this runs has been deleted");
    }
    if (step.type == "notification") {
      // The "runMacro" setting counts only while "onClick" is "macro"; a leftover id under another
      // choice is ignored.
      auto onClick = step.params.find("onClick");
      if (onClick != step.params.end() && onClick->second.stringValue() == "macro" &&
          namesDeletedMacro(step.params, "runMacro")) {
        add(step.id, "The macro this runs when clicked has been deleted");
      }
    }
    const Scope available{earlier, locals};
    checkReferences(step.id, step.params, &available, locals);
    if (step.type == "if") {
      if (auto problem = KnownValues::problem(step.params, macro_, registry_)) add(step.id, *problem);
    }
  }

  // The references in an item's settings; a condition has no available names.
  void checkReferences(const Uuid& id, const Value::Dict& params, const Scope* available,
                       const Names& locals) {
    std::vector<Path> read;  // without a memory
    std::vector<const Path*> references;
    for (const auto& entry : params) {
      if (memory_ != nullptr) {
        memory_->add(entry.second, references);
      } else {
        for (Path& path : entry.second.templateReferences()) read.push_back(std::move(path));
      }
    }
    // Pointers are taken only once read is complete, because growing the vector would move its
    // paths. A memory must likewise keep the paths it has handed out in place until the loop below
    // ends.
    for (const Path& path : read) references.push_back(&path);
    for (const Path* each : references) {
      const Path& path = *each;
      if (auto problem = judge(path, available, locals)) {
        // Each problem text starts with its own space or colon, so the path shell1, size gives
        // "{{shell1.size}}: that step has no value called" and then the name.
        std::string display = "{{";
        for (std::size_t i = 0; i < path.size(); ++i) display += (i > 0 ? "." : "") + path[i];
        add(id, display + "}}" + *problem);
      }
    }
  }

  // Returns nothing when the reference is acceptable. The path must have at least one part, and no
  // part after the second is examined. Built-in roots are settled before the test for conditions,
  // which is why conditions may use them.
  std::optional<std::string> judge(const Path& path, const Scope* available, const Names& locals) const {
    const std::string& root = path.front();
    if (root == "trigger") {
      if (path.size() == 1 || triggerValues_.contains(path[1])) return std::nullopt;
      return " isn't provided by this macro's triggers";
    }
    if (root == "input") {
      if (path.size() == 1 || inputNames_.contains(path[1])) return std::nullopt;
      return " isn't one of this macro's inputs";
    }
    if (root == "global") return std::nullopt;
    if (const std::vector<OutputSpec>* specs = BuiltinValues::specs(root)) return builtIn(path, *specs);
    if (available == nullptr) {
      return " can't be used in a condition: conditions are checked before any step runs";
    }
    auto step = stepsByName_.find(root);
    if (available->contains(root)) {
      // A variable of the same name takes precedence, and since its contents aren't known here any
      // key on it passes.
      if (step == stepsByName_.end() || locals.contains(root) || path.size() == 1) return std::nullopt;
      const ActionDefinition* definition = registry_.action(step->second->type);
      // "error" is accepted on every earlier step though its outputs needn't list it.
      if (definition == nullptr || path[1] == "error") return std::nullopt;
      const auto& outputs = definition->descriptor.outputs;
      if (std::any_of(outputs.begin(), outputs.end(),
                      [&](const OutputSpec& output) { return output.key == path[1]; })) {
        return std::nullopt;
      }
      return ": that step has no value called " + quotedName(path[1]);
    }
    // Also reached when a step refers to itself. A variable set only later gets the message below
    // instead.
    if (step != stepsByName_.end()) return " comes from a step that runs later, so it won't have a value yet";
    return " isn't a known variable";
  }

  static std::optional<std::string> builtIn(const Path& path, const std::vector<OutputSpec>& specs) {
    const std::string& root = path.front();
    if (path.size() == 1) {
      // Uses the first declared value as the example, so specs must not be empty.
      return " needs to say which, such as {{" + root + "." + specs.front().key + "}}";
    }
    if (std::any_of(specs.begin(), specs.end(), [&](const OutputSpec& spec) { return spec.key == path[1]; })) {
      return std::nullopt;
    }
    std::string listed;
    for (const OutputSpec& spec : specs) {
      listed += (listed.empty() ? "" : ", ") + std::string("{{") + root + "." + spec.key + "}}";
    }
    return " isn't a built-in value. There's " + listed;
  }

  const Macro& macro_;
  const Registry& registry_;
  const std::optional<std::set<std::string>>& macroIDs_;
  const CancellationToken& cancellation_;
  ReferenceMemory* memory_;
  Names triggerValues_;
  Names inputNames_;
  std::vector<const Step*> steps_;  // the macro's, in pre-order
  std::map<std::string, const Step*, std::less<>> stepsByName_;
  std::map<Uuid, std::vector<std::string>> found_;
};

}  // namespace

const std::set<std::string>& reservedNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> all{"trigger", "input", "global"};
    // Taken from BuiltinValues, so a root added there is reserved here without another edit.
    for (std::string_view root : BuiltinValues::roots) all.emplace(root);
    return all;
  }();
  return names;
}

std::map<Uuid, std::vector<std::string>> issues(const Macro& macro, const Registry& registry,
                                                const std::optional<std::set<std::string>>& macroIDs,
                                                const CancellationToken& cancellation, ReferenceMemory* memory) {
  return Linter(macro, registry, macroIDs, cancellation, memory).run();
}

}  // namespace brindlet::Lint
