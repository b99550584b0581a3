#include "gui/editor/condition_card.h"

#include <QCheckBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "core/editor/macro_edits.h"
#include "gui/editor/editor_context.h"
#include "gui/kit/card_shell.h"
#include "gui/theme/fonts.h"

namespace brindlet {

namespace {

const ConditionConfig* findCondition(const Macro& macro, const Uuid& id) {
  const auto found = std::find_if(macro.conditions.begin(), macro.conditions.end(),
                                  [&](const ConditionConfig& condition) { return condition.id == id; });
  return found == macro.conditions.end() ? nullptr : &*found;
}

}  // namespace

ConditionCard::ConditionCard(EditorContext& context, const Uuid& id, QWidget* parent)
    : QWidget(parent), context_(context), id_(id) {
  setObjectName(QStringLiteral("conditionCard"));
  setProperty("itemID", QString::fromStdString(id.string()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  shell_ = new CardShell(this);
  column->addWidget(shell_);
  shell_->setMenu([this](QMenu& menu) { fillMenu(menu); });
  connect(shell_, &CardShell::toggled, this, [this](bool open) { context_.app.editor().expandedBinding(id_).set(open); });
  refresh();
}

void ConditionCard::refresh() {
  const Macro& macro = context_.current();
  const ConditionConfig* condition = findCondition(macro, id_);
  if (condition == nullptr) return;
  shell_->setFace(faceOf(CardRules::condition(macro, *condition, context_.cards())));
  const bool open = context_.app.editor().expanded().contains(id_);
  if (open && content_ == nullptr) makeContent();
  shell_->setExpanded(open);
  if (content_ == nullptr) return;
  const ConditionDefinition* def = context_.app.registry().condition(condition->type);
  const auto specs = def != nullptr ? def->descriptor.params : std::vector<ParamSpec>{};
  if (form_.widget == nullptr) {
    form_ = context_.paramForm(formRequest(specs), content_);
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, form_.widget);
  } else if (form_.refresh) {
    form_.refresh(formRequest(specs));
  }
  const QSignalBlocker quiet(invert_);
  invert_->setChecked(condition->negate);
}

ParamFormRequest ConditionCard::formRequest(const std::vector<ParamSpec>& specs) const {
  const Uuid id = id_;
  EditorContext* shared = &context_;
  return {.specs = specs,
          .params = Binding<Value::Dict>(
              [shared, id] {
                const ConditionConfig* now = findCondition(shared->current(), id);
                return now != nullptr ? now->params : Value::Dict{};
              },
              [shared, id](const Value::Dict& params) {
                shared->edit([&](Macro& m) { MacroEdits::setConditionParams(m, id, params); });
              }),
          .variables = Scope::variables(context_.current(), std::nullopt, context_.app.registry(), context_.globalNames()),
          .known = {}};
}

void ConditionCard::makeContent() {
  content_ = new QWidget();
  content_->setObjectName(QStringLiteral("conditionContent"));
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  invert_ = new QCheckBox(QStringLiteral("Invert: continue only when this is NOT true"), content_);
  invert_->setObjectName(QStringLiteral("invert"));
  invert_->setFont(Theme::font(Theme::TextStyle::callout));
  connect(invert_, &QCheckBox::toggled, this, [this](bool negate) {
    context_.edit([&](Macro& m) { MacroEdits::setNegate(m, id_, negate); });
  });
  column->addWidget(invert_);
  shell_->setContent(content_);
}

void ConditionCard::fillMenu(QMenu& menu) {
  const ConditionConfig* condition = findCondition(context_.current(), id_);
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
