#include "core/editor/card_facts.h"

#include <algorithm>

#include "logic/scope.h"
#include "text/text.h"

namespace brindlet::CardRules {

namespace {

std::vector<std::string> issuesOf(const CardContext& context, const Uuid& id) {
  const auto found = context.environment.macroIssues.find(id);
  return found == context.environment.macroIssues.end() ? std::vector<std::string>{} : found->second;
}

// Only settings that hold a reference need the values around them to be named.
bool refersToValues(const Value::Dict& params) {
  return std::any_of(params.begin(), params.end(), [](const auto& entry) {
    const std::string* text = entry.second.stringPayload();
    return text == nullptr || text->find("{{") != std::string::npos;
  });
}

Summary::AppName appNames(const CardContext& context) {
  if (context.appName) return context.appName;
  return [](std::string_view id) { return std::string(id); };
}

}  // namespace

CardFacts trigger(const Macro& macro, const TriggerConfig& trigger, const CardContext& context) {
  (void)macro;
  const TriggerDefinition* def = context.registry.trigger(trigger.type);
  CardFacts card{.tint = Theme::trigger};
  card.icon = def != nullptr ? def->descriptor.icon : "questionmark";
  card.title = def != nullptr ? def->descriptor.name : "Unknown trigger (" + trigger.type + ")";
  if (def != nullptr) card.help = def->descriptor.summary;
  card.subtitle = Summary::plain(Summary::text(trigger.params, def != nullptr ? def->descriptor.params : std::vector<ParamSpec>{},
                                context.macros, {}, appNames(context)));
  card.issues = issuesOf(context, trigger.id);
  if (context.hotkeyConflicts.contains(trigger.id)) card.issues.emplace_back(hotkeyConflict);
  return card;
}

CardFacts condition(const Macro& macro, const ConditionConfig& condition, const CardContext& context) {
  const ConditionDefinition* def = context.registry.condition(condition.type);
  CardFacts card{.tint = Theme::condition};
  card.icon = def != nullptr ? def->descriptor.icon : "questionmark";
  card.title = def != nullptr ? def->descriptor.name : "Unknown condition (" + condition.type + ")";
  if (condition.negate) card.badge = "NOT";
  if (def != nullptr) card.help = def->descriptor.summary;
  const auto variables = refersToValues(condition.params)
                             ? Scope::variables(macro, std::nullopt, context.registry, context.globalNames)
                             : std::vector<VariableOption>{};
  card.subtitle = Summary::plain(Summary::text(condition.params, def != nullptr ? def->descriptor.params : std::vector<ParamSpec>{},
                                context.macros, variables, appNames(context)));
  card.issues = issuesOf(context, condition.id);
  return card;
}

CardFacts step(const Macro& macro, const Step& step, const CardContext& context) {
  const ActionDefinition* action = context.registry.action(step.type);
  const ActionDescriptor* desc = action != nullptr ? &action->descriptor : nullptr;
  CardFacts card;
  card.icon = desc != nullptr ? desc->icon : "questionmark";
  card.tint = Theme::tint(desc != nullptr ? desc->category : "");
  const std::string label(text::trimmedWhitespaceAndNewlines(step.label));
  if (!label.empty()) {
    card.title = label;
    if (desc != nullptr) card.kind = desc->name;
  } else {
    card.title = desc != nullptr ? desc->name : "Unknown action (" + step.type + ")";
  }
  if (desc != nullptr) card.help = desc->summary;
  const auto variables = refersToValues(step.params)
                             ? Scope::variables(macro, step.id, context.registry, context.globalNames)
                             : std::vector<VariableOption>{};
  card.subtitle = Summary::plain(Summary::text(step.params, desc != nullptr ? desc->params : std::vector<ParamSpec>{},
                                context.macros, variables, appNames(context)));
  card.dimmed = !step.isEnabled;
  const bool paused = context.environment.pausedStep == step.id;
  if (step.isEnabled) {
    card.issues = issuesOf(context, step.id);
    card.isNext = paused;
    if (paused) {
      card.note = "next";
    } else if (step.continueOnError) {
      card.note = "ignores errors";
    }
  } else {
    card.note = "off";
  }
  const auto log = context.environment.lastRunSteps.find(step.id);
  if (log != context.environment.lastRunSteps.end()) {
    card.runStatus = log->second.status;
    if (log->second.status == RunStatus::failed) card.runError = log->second.message;
    if (log->second.status == RunStatus::skipped) card.runNote = log->second.message;
  }
  card.dragID = step.id.string();
  return card;
}

}  // namespace brindlet::CardRules
