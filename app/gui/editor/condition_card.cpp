/*
 * Supplies what `ItemCard` needs to show and edit one condition: its facts, form, extra row and
 * menu. The card keeps only the condition's id and looks the condition up in the context's current
 * macro each time, so it copes with the condition having been removed. Changes go the other way,
 * through `EditorContext::edit` and the functions of `MacroEdits`.
 */
#include "gui/editor/condition_card.h"

#include <QCheckBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "core/editor/macro_edits.h"
#include "gui/editor/editor_context.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"

namespace brindlet {

namespace {

// Gives null when no condition has the id. The pointer leads into the macro's own list, so it must
// not be kept across a change to that macro.
const ConditionConfig* findCondition(const Macro& macro, const Uuid& id) {
  const auto found = std::find_if(macro.conditions.begin(), macro.conditions.end(),
                                  [&](const ConditionConfig& condition) { return condition.id == id; });
  return found == macro.conditions.end() ? nullptr : &*found;
}

const Value::Dict* conditionParams(const Macro& macro, const Uuid& id) {
  const ConditionConfig* condition = findCondition(macro, id);
  return condition != nullptr ? &condition->params : nullptr;
}

}  // namespace

ConditionCard::ConditionCard(EditorContext& context, const Uuid& id, QWidget* parent)
    : ItemCard(context, id, {.find = conditionParams, .write = MacroEdits::setConditionParams},
               QStringLiteral("condition"), parent) {
  // Called here and not left to the base constructor: the overrides below are reached only once
  // the base part is built.
  refresh();
}

std::optional<CardFacts> ConditionCard::facts() const {
  const Macro& macro = context_.current();
  const ConditionConfig* condition = findCondition(macro, id_);
  if (condition == nullptr) return std::nullopt;
  return CardRules::condition(macro, *condition, context_.cards());
}

// A condition without settings shows an empty form, never a text in its place.
std::optional<std::vector<ParamSpec>> ConditionCard::formSpecs() const {
  // A condition that is gone and a type the registry doesn't know both end as an empty list, not
  // as `nullopt`.
  const ConditionConfig* condition = findCondition(context_.current(), id_);
  const ConditionDefinition* def = condition != nullptr ? context_.app.registry().condition(condition->type) : nullptr;
  return def != nullptr ? def->descriptor.params : std::vector<ParamSpec>{};
}

std::vector<VariableOption> ConditionCard::variables() const {
  return Scope::variables(context_.current(), std::nullopt, context_.app.registry(), context_.globalNames());
}

void ConditionCard::makeRows(QWidget& content, QVBoxLayout& column) {
  invert_ = new QCheckBox(QStringLiteral("Invert: continue only when this is NOT true"), &content);
  invert_->setObjectName(QStringLiteral("invert"));
  Kit::setTextFont(*invert_, Theme::TextStyle::callout);
  connect(invert_, &QCheckBox::toggled, this, [this](bool negate) {
    context_.edit([&](Macro& m) { MacroEdits::setNegate(m, id_, negate); });
  });
  column.addWidget(invert_);
}

void ConditionCard::refreshRows(bool) {
  const ConditionConfig* condition = findCondition(context_.current(), id_);
  // `setChecked` emits `toggled` when the state changes, and the handler in `makeRows` would write
  // that back to the macro as if the person had clicked. The blocker keeps a refresh from becoming
  // an edit.
  const QSignalBlocker quiet(invert_);
  invert_->setChecked(condition != nullptr && condition->negate);
}

void ConditionCard::fillMenu(QMenu& menu) {
  const ConditionConfig* condition = findCondition(context_.current(), id_);
  // The state is read when the menu is filled and captured by the action, so the click does what
  // its caption said. For an inverted condition the caption is "Require This to Be True" and the
  // action writes false, even if the switch was changed in the meantime.
  const bool negate = condition != nullptr && condition->negate;
  QAction* flip = menu.addAction(negate ? QStringLiteral("Require This to Be True") : QStringLiteral("Require This to Be False"));
  connect(flip, &QAction::triggered, this,
          [this, negate] { context_.edit([&](Macro& m) { MacroEdits::setNegate(m, id_, !negate); }); });
  menu.addSeparator();
  QAction* remove = menu.addAction(QStringLiteral("Delete"));
  connect(remove, &QAction::triggered, this,
          [this] { context_.edit([&](Macro& m) { MacroEdits::removeCondition(m, id_); }); });
}

}  // namespace brindlet
