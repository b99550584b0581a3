/*
 * Derives a macro's icon and category from what it contains. The icon comes from the first trigger
 * that has one, then from the main action, then from the fallback; the category comes from the
 * main action alone.
 */
#include "logic/macro_style.h"

#include "logic/step_list.h"

namespace brindlet::MacroStyle {

namespace {

// The descriptor of the first enabled step whose category is neither "Flow" nor "Variables",
// else of the first enabled step the catalogue knows at all.
const ActionDescriptor* firstAction(const Macro& macro, const Registry& registry) {
  const ActionDescriptor* first = nullptr;
  const ActionDescriptor* acting = nullptr;
  StepList::visit(macro.actions, [&](const Step& step) {
    // The visit runs on after a match, so this test keeps the first acting step from being
    // replaced.
    if (acting != nullptr || !step.isEnabled) return;
    const ActionDefinition* action = registry.action(step.type);
    if (!action) return;
    const ActionDescriptor& descriptor = action->descriptor;
    if (descriptor.category != "Flow" && descriptor.category != "Variables") acting = &descriptor;
    // Reached by Flow and Variables steps too, which makes a macro of nothing else still yield its
    // first known step.
    if (!first) first = &descriptor;
  });
  return acting != nullptr ? acting : first;
}

}  // namespace

std::string automaticIcon(const Macro& macro, const Registry& registry) {
  for (const TriggerConfig& trigger : macro.triggers) {
    const TriggerDefinition* definition = registry.trigger(trigger.type);
    if (definition && !definition->descriptor.icon.empty()) return definition->descriptor.icon;
  }
  const ActionDescriptor* action = firstAction(macro, registry);
  if (action && !action->icon.empty()) return action->icon;
  return std::string(fallbackIcon);
}

// Nothing when no enabled step is known to the registry; triggers have no say here, unlike for the
// icon.
std::optional<std::string> automaticCategory(const Macro& macro, const Registry& registry) {
  const ActionDescriptor* action = firstAction(macro, registry);
  if (!action) return std::nullopt;
  return action->category;
}

}  // namespace brindlet::MacroStyle
