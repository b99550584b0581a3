/*
 * Fills an open card with the step's settings, its last run and its details section. Everything is
 * addressed by step id: refresh() passes the current step to the parts, and edits go back through
 * the context's edit(), either by the settings binding or by commitName(). The settings form and
 * the macro inputs are made when first needed, then kept and shown or hidden. shownName_ links
 * refresh() and commitName(), so that the name field is rewritten only when the name really
 * changed.
 */
#include "gui/editor/step_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/editor/macro_edits.h"
#include "core/editor/step_form_rules.h"
#include "gui/editor/details_section.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/last_run_box_view.h"
#include "gui/editor/outputs_line.h"
#include "gui/editor/run_macro_inputs.h"
#include "gui/kit/help_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "logic/step_list.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

// Lays out only the parts that every step has; refresh() later inserts the settings form and the
// macro inputs above them.
StepForm::StepForm(EditorContext& context, const Uuid& stepID, QWidget* parent)
    : QWidget(parent), context_(context), id_(stepID) {
  setObjectName(QStringLiteral("stepForm"));
  auto* column = Kit::column(this, Space::roomy);
  nothing_ = Kit::label(QStringLiteral("Nothing to set up for this step."), this);
  nothing_->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(nothing_);
  lastRun_ = new LastRunBoxView(this);
  column->addWidget(lastRun_);
  details_ = new DetailsSection(context_.questions, QStringLiteral("Details for later steps"), this);
  auto* nameRow = new QHBoxLayout();
  nameRow->setSpacing(Space::medium);
  auto* nameLabel = Kit::label(QStringLiteral("Step name"), details_);
  nameLabel->setForegroundRole(QPalette::PlaceholderText);
  nameRow->addWidget(nameLabel);
  name_ = new QLineEdit(details_);
  name_->setObjectName(QStringLiteral("stepName"));
  name_->setAccessibleName(QStringLiteral("Step name"));
  name_->setFixedWidth(170);
  Kit::setTextFont(*name_, Theme::TextStyle::body, QFont::Normal, true);
  // Return and the focus leaving both commit.
  connect(name_, &QLineEdit::editingFinished, this, [this] { commitName(); });
  nameRow->addWidget(name_);
  nameRow->addWidget(new HelpButton(
      "Later steps use this name to refer to what this step produces. Renaming it updates everything that uses it.",
      details_));
  nameRow->addStretch();
  details_->content()->addLayout(nameRow);
  outputs_ = new OutputsLine("", {}, details_);
  details_->content()->addWidget(outputs_);
  column->addWidget(details_);
}

// Bundles what the settings form works with. The binding finds the step anew on each read and
// write, so it holds no pointer into the macro that an edit could move.
ParamFormRequest StepForm::formRequest(const Step& step, const ActionDescriptor& descriptor) const {
  const Uuid id = id_;
  // The lambdas capture this pointer and the id, not the form, so the binding needs only the
  // context to outlive it.
  EditorContext* shared = &context_;
  const Macro& macro = context_.current();
  return {.specs = descriptor.params,
          .params = Binding<Value::Dict>(
              [shared, id] {
                const Step* now = StepList::find(shared->current().actions, id);
                // A step that has been removed reads as having no settings.
                return now != nullptr ? now->params : Value::Dict{};
              },
              [shared, id](const Value::Dict& params) {
                shared->edit([&](Macro& m) { MacroEdits::setStepParams(m, id, params); });
              }),
          .variables = Scope::variables(macro, id, context_.app.registry(), context_.globalNames()),
          .known = MacroEdits::knownValues(step, macro, context_.app.registry())};
}

void StepForm::refresh(const Step& step, const ActionDescriptor& descriptor) {
  const bool hasSettings = !descriptor.params.empty();
  const bool runsMacro = step.type == "runMacro";
  if (hasSettings || runsMacro) {
    const ParamFormRequest request = formRequest(step, descriptor);
    // The full request is used once, to make the form. Later refreshes pass on only the variables
    // and known values, as the binding already gives access to the settings.
    if (hasSettings && form_ == nullptr) {
      form_ = context_.paramForm(request, this);
      static_cast<QVBoxLayout*>(layout())->insertWidget(0, form_);
    } else if (hasSettings) {
      form_->refresh(request.variables, request.known);
    }
    if (runsMacro) {
      if (inputs_ == nullptr) {
        inputs_ = new RunMacroInputs(context_, request.params, this);
        // Position 0 belongs to the settings form when there is one, so the inputs go in at 1,
        // below it; without settings they go in at 0.
        static_cast<QVBoxLayout*>(layout())->insertWidget(hasSettings ? 1 : 0, inputs_);
      }
      inputs_->refresh(step.params, request.variables);
    }
  }
  if (form_ != nullptr) form_->setVisible(hasSettings);
  if (inputs_ != nullptr) inputs_->setVisible(runsMacro);
  nothing_->setVisible(!hasSettings && !runsMacro);
  const auto& logs = context_.environment().lastRunSteps;
  const auto log = logs.find(id_);
  lastRun_->show(log != logs.end() ? std::optional<StepLog>(log->second) : std::nullopt);
  details_->setVisible(!descriptor.outputs.empty());
  // Compares with the name last shown, not with the field's text. If the name is still "a" while
  // the user has typed "ab", a refresh for another reason leaves "ab" alone.
  if (step.name != shownName_) {
    shownName_ = step.name;
    name_->setText(QString::fromStdString(step.name));
  }
  outputs_->show(step.name, stepOutputs(step, descriptor.outputs));
}

void StepForm::commitName() {
  std::string name;
  // The edit hands back the name the step ends up with, which need not be the text typed.
  context_.edit([&](Macro& m) { name = MacroEdits::commitName(m, id_, name_->text().toStdString()); });
  // Recorded here so that the next refresh() finds the name unchanged and leaves the field as it
  // is.
  shownName_ = name;
  // Sets the text only on a difference, because setText() moves the cursor to the end and clears
  // the undo history.
  if (name_->text().toStdString() != name) name_->setText(QString::fromStdString(name));
}

}  // namespace brindlet
