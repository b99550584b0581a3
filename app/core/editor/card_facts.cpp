/*
 * Builds what a card shows for a trigger, a condition or a step. Each of the three looks its type
 * up in the registry, fills in icon, title and help, and leaves subtitle and picture to describe,
 * which all three share. A type the registry doesn't know still gets a card, with a question mark,
 * its raw type in the title and empty lists in place of the catalogue's. Issues are found by the
 * item's id; a step also shows its state in the editor and in the last run.
 */
#include "core/editor/card_facts.h"

#include "logic/scope.h"
#include "text/text.h"
#include "core/linux_wording.h"

namespace brindlet::CardRules {

namespace {

// Returns a copy; an id without an entry simply has no issues.
std::vector<std::string> issuesOf(const CardContext& context, const Uuid& id) {
  const auto found = context.environment.macroIssues.find(id);
  return found == context.environment.macroIssues.end() ? std::vector<std::string>{} : found->second;
}

Summary::AppName appNames(const CardContext& context) {
  // Without a lookup function the app's id stands in for its name.
  if (context.appName) return context.appName;
  return [](std::string_view id) { return std::string(id); };
}

// What the catalogue says of an item: its name, category, settings and apps; empty for a type it
// doesn't know.
struct Described {
  std::string_view name;
  std::string_view category;
  // This and the apps are references, and the names are views: a Described copies nothing and must
  // not outlive the definition it was made from.
  const std::vector<ParamSpec>& specs;
  const std::vector<std::string>& apps;
};

// Named objects that last as long as the program, because Described needs something to refer to
// when the type is unknown.
const std::vector<ParamSpec> noSpecs;
const std::vector<std::string> noApps;

// The subtitle (the owning app before the summary) and the picture of an item.
void describe(CardFacts& card, std::string_view type, const Value::Dict& params, const Described& item,
              const Summary::Describe& reference, const std::vector<PaymentAccount>& accounts,
              const CardContext& context) {
  const std::string summary = Summary::text(params, item.specs, context.macros, reference, appNames(context));
  // Without an app catalogue there is no owning app to put in front and no picture to choose, so
  // the card keeps its default picture.
  if (context.apps == nullptr) {
    card.subtitle = summary;
    return;
  }
  const AppCatalog& apps = *context.apps;
  // The owner is worked out from the type and the catalogue's facts, then joined with the summary.
  card.subtitle = ItemPicture::subtitle(summary, ItemPicture::owner(type, item.name, item.category, item.apps, apps));
  card.picture = ItemPicture::source(type, params, item.specs, item.apps, accounts, apps);
}

// Lets accountsOf return a reference even when the context has no accounts, and serves conditions
// as their empty list.
const std::vector<PaymentAccount> noAccounts;

const std::vector<PaymentAccount>& accountsOf(const CardContext& context) {
  return context.accounts != nullptr ? *context.accounts : noAccounts;
}

}  // namespace

CardFacts trigger(const Macro& macro, const TriggerConfig& trigger, const CardContext& context) {
  (void)macro;
  const TriggerDefinition* def = context.registry.trigger(trigger.type);
  CardFacts card{.tint = Theme::trigger};
  card.icon = def != nullptr ? def->descriptor.icon : "questionmark";
  // The raw type is shown so that the person can tell which item is unknown: a type "foo" gives
  // "Unknown trigger (foo)".
  card.title = def != nullptr ? def->descriptor.name : "Unknown trigger (" + trigger.type + ")";
  if (def != nullptr) card.help = def->descriptor.summary;
  // Both branches must give a Described, so the unknown type gets empty texts and the shared empty
  // lists.
  const Described item = def != nullptr ? Described{def->descriptor.name, def->descriptor.category,
                                                    def->descriptor.params, def->descriptor.apps}
                                         : Described{{}, {}, noSpecs, noApps};
  // A trigger's settings name no values: what it brings comes after it.
  describe(card, trigger.type, trigger.params, item,
           [](std::string_view reference) { return ReferenceDisplay::describe(reference, {}); }, accountsOf(context),
           context);
  card.issues = issuesOf(context, trigger.id);
  // Added after the macro's own issues, so a refused shortcut comes last in the list.
  if (context.hotkeyConflicts.contains(trigger.id)) card.issues.emplace_back(LinuxWording::hotkeyConflict);
  return card;
}

CardFacts condition(const Macro& macro, const ConditionConfig& condition, const CardContext& context) {
  (void)macro;  // its scope is the context's
  const ConditionDefinition* def = context.registry.condition(condition.type);
  CardFacts card{.tint = Theme::condition};
  card.icon = def != nullptr ? def->descriptor.icon : "questionmark";
  card.title = def != nullptr ? def->descriptor.name : "Unknown condition (" + condition.type + ")";
  // The badge is the only mark of a negated condition here; title and summary stay the same.
  if (condition.negate) card.badge = "NOT";
  if (def != nullptr) card.help = def->descriptor.summary;
  // Conditions have no category, and no payment account decides their picture.
  const Described item = def != nullptr ? Described{def->descriptor.name, {}, def->descriptor.params, def->descriptor.apps}
                                         : Described{{}, {}, noSpecs, noApps};
  // A condition is not a step, so the scope is asked without a step id, unlike in step below.
  describe(card, condition.type, condition.params, item,
           [&](std::string_view reference) { return context.scope.describe(reference, std::nullopt); }, noAccounts,
           context);
  card.issues = issuesOf(context, condition.id);
  return card;
}

CardFacts step(const Macro& macro, const Step& step, const CardContext& context) {
  (void)macro;  // its scope is the context's
  const ActionDefinition* action = context.registry.action(step.type);
  const ActionDescriptor* desc = action != nullptr ? &action->descriptor : nullptr;
  CardFacts card;
  card.icon = desc != nullptr ? desc->icon : "questionmark";
  // An unknown type has no category and takes the tint given for an empty one.
  card.tint = Theme::tint(desc != nullptr ? desc->category : "");
  // Trimmed first, so a label of blanks alone counts as none and the action's name becomes the
  // title.
  const std::string label(text::trimmedWhitespaceAndNewlines(step.label));
  if (!label.empty()) {
    card.title = label;
    // The person's label has taken the title's place, so the action's name moves to the kind;
    // without a label the kind stays unset and the name isn't shown twice.
    if (desc != nullptr) card.kind = desc->name;
  } else {
    card.title = desc != nullptr ? desc->name : "Unknown action (" + step.type + ")";
  }
  if (desc != nullptr) card.help = desc->summary;
  const Described item = desc != nullptr ? Described{desc->name, desc->category, desc->params, desc->apps}
                                          : Described{{}, {}, noSpecs, noApps};
  // The step's id goes along with each reference, so that the scope describes it as seen from this
  // step.
  describe(card, step.type, step.params, item,
           [&](std::string_view reference) { return context.scope.describe(reference, step.id); }, accountsOf(context),
           context);
  card.dimmed = !step.isEnabled;
  const bool paused = context.environment.pausedStep == step.id;
  // A switched-off step shows neither its issues nor that it is next; its note says "off" instead.
  if (step.isEnabled) {
    card.issues = issuesOf(context, step.id);
    card.isNext = paused;
    // There is one note, and waiting wins: a paused step that also continues on error shows
    // "next".
    if (paused) {
      card.note = "next";
    } else if (step.continueOnError) {
      card.note = "ignores errors";
    }
  } else {
    card.note = "off";
  }
  // Looked up whether or not the step is switched on, so a step switched off since the last run
  // still shows how it ended there.
  const auto log = context.environment.lastRunSteps.find(step.id);
  if (log != context.environment.lastRunSteps.end()) {
    card.runStatus = log->second.status;
    // The message goes to a different field by status: a failure's to runError, a skipped step's
    // to runNote; with other statuses only the status is kept.
    if (log->second.status == RunStatus::failed) card.runError = log->second.message;
    if (log->second.status == RunStatus::skipped) card.runNote = log->second.message;
  }
  // Only steps get a drag id; the cards of triggers and conditions leave it at its default.
  card.dragID = step.id.string();
  return card;
}

}  // namespace brindlet::CardRules
