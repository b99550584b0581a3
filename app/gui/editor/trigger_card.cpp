/*
 * Supplies what an item card needs to know about a trigger. The trigger is looked up by id in the
 * context's current macro each time and no pointer to it is kept, so a refresh after an edit reads
 * the new state, and a trigger that is gone gives no facts, form or outputs. The menu's changes go
 * the other way, through context_.edit and MacroEdits.
 */
#include "gui/editor/trigger_card.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "core/editor/macro_edits.h"
#include "gui/editor/details_section.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/outputs_line.h"
#include "gui/kit/menu_text.h"
#include "gui/kit/plain_label.h"
#include "logic/known_values.h"

namespace brindlet {

namespace {

// The result points into macro.triggers and is good only until that list changes, so keep the id
// between calls and not the pointer.
const TriggerConfig* findTrigger(const Macro& macro, const Uuid& id) {
  const auto found = std::find_if(macro.triggers.begin(), macro.triggers.end(),
                                  [&](const TriggerConfig& trigger) { return trigger.id == id; });
  return found == macro.triggers.end() ? nullptr : &*found;
}

const Value::Dict* triggerParams(const Macro& macro, const Uuid& id) {
  const TriggerConfig* trigger = findTrigger(macro, id);
  return trigger != nullptr ? &trigger->params : nullptr;
}

}  // namespace

// Virtual calls reach this class's overrides only once ItemCard has been constructed, so the first
// refresh is made here.
TriggerCard::TriggerCard(EditorContext& context, const Uuid& id, QWidget* parent)
    : ItemCard(context, id, {.find = triggerParams, .write = MacroEdits::setTriggerParams}, QStringLiteral("trigger"),
               parent) {
  refresh();
}

const TriggerDefinition* TriggerCard::definition() const {
  const TriggerConfig* trigger = findTrigger(context_.current(), id_);
  return trigger != nullptr ? context_.app.registry().trigger(trigger->type) : nullptr;
}

std::optional<CardFacts> TriggerCard::facts() const {
  const Macro& macro = context_.current();
  const TriggerConfig* trigger = findTrigger(macro, id_);
  if (trigger == nullptr) return std::nullopt;
  return CardRules::trigger(macro, *trigger, context_.cards());
}

// A definition with an empty parameter list gives the same answer as no definition at all:
// nullopt, not an empty list.
std::optional<std::vector<ParamSpec>> TriggerCard::formSpecs() const {
  const TriggerDefinition* def = definition();
  if (def == nullptr || def->descriptor.params.empty()) return std::nullopt;
  return def->descriptor.params;
}

// Trigger settings are never offered references to other values.
std::vector<VariableOption> TriggerCard::variables() const { return {}; }

// Has to run before refreshRows, which uses the three widgets made here without checking them for
// null. The outputs line starts empty and gets its values there.
void TriggerCard::makeRows(QWidget& content, QVBoxLayout& column) {
  nothing_ = Kit::label(QStringLiteral("Nothing to set up for this trigger."), &content);
  nothing_->setForegroundRole(QPalette::PlaceholderText);
  column.addWidget(nothing_);
  details_ = new DetailsSection(context_.questions, QStringLiteral("Details for the steps"), &content);
  outputs_ = new OutputsLine("trigger", {}, details_);
  details_->content()->addWidget(outputs_);
  column.addWidget(details_);
}

void TriggerCard::refreshRows(bool hasForm) {
  nothing_->setVisible(!hasForm);
  const TriggerDefinition* def = definition();
  const bool hasOutputs = def != nullptr && !def->descriptor.outputs.empty();
  details_->setVisible(hasOutputs);
  if (hasOutputs) outputs_->show("trigger", def->descriptor.outputs);
}

void TriggerCard::fillMenu(QMenu& menu) {
  const Macro& macro = context_.current();
  const Registry& registry = context_.app.registry();
  for (const KnownValues::Source& source : KnownValues::sources(nullptr, macro, registry)) {
    QAction* add = menu.addAction(Kit::menuText("Add If Steps for \u201C" + source.output + "\u201D"));
    // The source is copied into the handler, which runs long after this loop and its reference
    // have ended.
    connect(add, &QAction::triggered, this, [this, source] {
      context_.edit([&](Macro& m) { MacroEdits::appendIfSteps(m, source, context_.app.registry()); });
    });
  }
  menu.addSeparator();
  QAction* remove = menu.addAction(QStringLiteral("Delete"));
  remove->setObjectName(QStringLiteral("delete"));
  connect(remove, &QAction::triggered, this,
          [this] { context_.edit([&](Macro& m) { MacroEdits::removeTrigger(m, id_); }); });
}

}  // namespace brindlet
