/*
 * Offers a text field for each named input of the macro that a step runs, bound to that step's
 * parameters. refresh() finds the target macro, then shows the fields, a note that it has no
 * inputs, or neither if there is no target. The fields are rebuilt only when the inputs' names or
 * placeholders change. Their values travel through the binding instead, so typing doesn't replace
 * the field being typed in.
 */
#include "gui/editor/run_macro_inputs.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/editor/macro_edits.h"
#include "gui/editor/editor_context.h"
#include "gui/fields/variable_text_field.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

RunMacroInputs::RunMacroInputs(EditorContext& context, Binding<Value::Dict> params, QWidget* parent)
    : QWidget(parent), context_(context), params_(std::move(params)) {
  setObjectName(QStringLiteral("runMacroInputs"));
  auto* column = Kit::column(this);
  none_ = Kit::label(this);
  none_->setWordWrap(true);
  Kit::setTextFont(*none_, Theme::TextStyle::caption);
  none_->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(none_);
  grid_ = new QWidget(this);
  auto* grid = new QGridLayout(grid_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(Space::roomy);
  grid->setVerticalSpacing(Space::medium);
  column->addWidget(grid_);
}

void RunMacroInputs::refresh(const Value::Dict& params, const std::vector<VariableOption>& variables) {
  const Macro* target = MacroEdits::runTarget(params, context_.app.macros());
  std::vector<MacroInput> inputs;
  if (target != nullptr) {
    for (const MacroInput& input : target->inputs) {
      // The name is part of the key a value is stored under, so an input that has no name yet is
      // left out. A macro whose inputs are all unnamed counts as having none.
      if (!input.name.empty()) inputs.push_back(input);
    }
  }
  none_->setVisible(target != nullptr && inputs.empty());
  if (target != nullptr && inputs.empty()) {
    none_->setText(QString::fromStdString("\u201C" + target->name +
                                          "\u201D has no inputs. Add some in its Options panel to pass values in."));
  }
  grid_->setVisible(!inputs.empty());
  // A flat list of name and placeholder in turns, as a cheap record of what the grid shows: an
  // input `city` with placeholder `Oslo` gives `city`, `Oslo`. Order counts too, so reordered
  // inputs rebuild the grid. Values aren't in it.
  std::vector<std::string> wanted;
  for (const MacroInput& input : inputs) {
    wanted.push_back(input.name);
    wanted.push_back(MacroEdits::inputPlaceholder(input));
  }
  if (wanted != shown_) {
    shown_ = wanted;
    // These are plain pointers to widgets in the grid, so they are dropped before the grid is
    // cleared.
    fields_.clear();
    auto* grid = static_cast<QGridLayout*>(grid_->layout());
    Kit::clear(*grid);
    int row = 0;
    for (const MacroInput& input : inputs) {
      auto* name = Kit::label(QString::fromStdString(input.name), grid_);
      Kit::setTextFont(*name, Theme::TextStyle::body, QFont::Normal, true);
      name->setForegroundRole(QPalette::PlaceholderText);
      grid->addWidget(name, row, 0, Qt::AlignRight | Qt::AlignTop);
      const std::string key = "input." + input.name;
      // The field's two functions run long after this loop has ended, so they hold copies of the
      // binding and the names, not references to locals.
      const Binding<Value::Dict> bound = params_;
      const std::string inputName = input.name;
      auto* field = new VariableTextField(
          Binding<QString>(
              [bound, key] {
                // Looks the value up at the time of the call. A parameter that isn't there reads
                // as empty text, which leaves the placeholder to show.
                const Value::Dict now = bound.get();
                const auto found = now.find(key);
                return found != now.end() ? QString::fromStdString(found->second.stringValue()) : QString();
              },
              [bound, inputName](const QString& text) {
                // Starts from the present parameters and changes one entry, so that the step's
                // other parameters and inputs are kept when the whole dictionary is set.
                // setInput() takes the bare name, while the lookup above uses the key with
                // `input.` in front.
                Value::Dict now = bound.get();
                MacroEdits::setInput(now, inputName, text.toStdString());
                bound.set(now);
              }),
          {.placeholder = QString::fromStdString(MacroEdits::inputPlaceholder(input)), .singleLine = true,
           .monospaced = false, .minimumLines = 1},
          grid_);
      field->setAccessibleName(QString::fromStdString(input.name));
      grid->addWidget(field, row, 1);
      fields_.push_back(field);
      ++row;
    }
  }
  // Runs on every refresh, for kept fields as well as new ones, since the variables on offer can
  // change while the inputs stay the same.
  for (VariableTextField* field : fields_) field->refresh(variables);
}

}  // namespace brindlet
