#include "gui/editor/trigger_card.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "core/editor/macro_edits.h"
#include "gui/editor/details_section.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/outputs_line.h"
#include "gui/kit/card_shell.h"
#include "logic/known_values.h"

namespace brindlet {

namespace {

const TriggerConfig* findTrigger(const Macro& macro, const Uuid& id) {
  const auto found = std::find_if(macro.triggers.begin(), macro.triggers.end(),
                                  [&](const TriggerConfig& trigger) { return trigger.id == id; });
  return found == macro.triggers.end() ? nullptr : &*found;
}

}  // namespace

TriggerCard::TriggerCard(EditorContext& context, const Uuid& id, QWidget* parent)
    : QWidget(parent), context_(context), id_(id) {
  setObjectName(QStringLiteral("triggerCard"));
  setProperty("itemID", QString::fromStdString(id.string()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  shell_ = new CardShell(this);
  column->addWidget(shell_);
  shell_->setMenu([this](QMenu& menu) { fillMenu(menu); });
  connect(shell_, &CardShell::toggled, this, [this](bool open) { context_.app.editor().expandedBinding(id_).set(open); });
  refresh();
}

void TriggerCard::refresh() {
  const Macro& macro = context_.current();
  const TriggerConfig* trigger = findTrigger(macro, id_);
  if (trigger == nullptr) return;
  shell_->setFace(faceOf(CardRules::trigger(macro, *trigger, context_.cards())));
  const bool open = context_.app.editor().expanded().contains(id_);
  if (open && content_ == nullptr) makeContent();
  shell_->setExpanded(open);
  if (content_ == nullptr) return;
  const TriggerDefinition* def = context_.app.registry().trigger(trigger->type);
  const bool hasSettings = def != nullptr && !def->descriptor.params.empty();
  if (hasSettings && form_.widget == nullptr) {
    form_ = context_.paramForm(formRequest(def->descriptor.params), content_);
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, form_.widget);
  } else if (hasSettings && form_.refresh) {
    form_.refresh(formRequest(def->descriptor.params));
  }
  if (form_.widget != nullptr) form_.widget->setVisible(hasSettings);
  nothing_->setVisible(!hasSettings);
  const bool hasOutputs = def != nullptr && !def->descriptor.outputs.empty();
  details_->setVisible(hasOutputs);
  if (hasOutputs) outputs_->show("trigger", def->descriptor.outputs);
}

ParamFormRequest TriggerCard::formRequest(const std::vector<ParamSpec>& specs) const {
  const Uuid id = id_;
  EditorContext* shared = &context_;
  // Trigger settings are never offered references to other values.
  return {.specs = specs,
          .params = Binding<Value::Dict>(
              [shared, id] {
                const TriggerConfig* now = findTrigger(shared->current(), id);
                return now != nullptr ? now->params : Value::Dict{};
              },
              [shared, id](const Value::Dict& params) {
                shared->edit([&](Macro& m) { MacroEdits::setTriggerParams(m, id, params); });
              }),
          .variables = {},
          .known = {}};
}

void TriggerCard::makeContent() {
  content_ = new QWidget();
  content_->setObjectName(QStringLiteral("triggerContent"));
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  nothing_ = new QLabel(QStringLiteral("Nothing to set up for this trigger."), content_);
  nothing_->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(nothing_);
  details_ = new DetailsSection(context_.app, QStringLiteral("Details for the steps"), content_);
  outputs_ = new OutputsLine("trigger", {}, details_);
  details_->content()->addWidget(outputs_);
  column->addWidget(details_);
  shell_->setContent(content_);
}

void TriggerCard::fillMenu(QMenu& menu) {
  const Macro& macro = context_.current();
  const Registry& registry = context_.app.registry();
  for (const KnownValues::Source& source : KnownValues::sources(nullptr, macro, registry)) {
    QAction* add = menu.addAction(QString::fromStdString("Add If Steps for \u201C" + source.output + "\u201D"));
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
