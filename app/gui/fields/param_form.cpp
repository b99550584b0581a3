/*
 * Lays settings out in a grid and keeps the rows in line with the stored values. `refresh` asks
 * ParamFormRules which settings apply, hides the rows of the others and has `place` make or update
 * the rest. An edit runs through the binding from `valueOf` into the stored dictionary, and
 * `edited` then repeats the refresh with the last variables and known values. `refreshing_` stops
 * a write made during a refresh from starting another inside it.
 */
#include "gui/fields/param_form.h"

#include <QLabel>

#include "core/fields/param_form_rules.h"
#include "gui/fields/known_value_field.h"
#include "gui/fields/param_field.h"
#include "gui/kit/help_button.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int tallLabelPadding = Space::snug;

bool isTall(const ParamSpec& setting) {
  return setting.kind.kindCase() == ParamKind::Case::multiline || setting.kind.kindCase() == ParamKind::Case::code;
}

}  // namespace

void ParamForm::Row::setVisible(bool visible) const {
  // All three cells must be set. `place` sees to that by giving a row without a help button an
  // empty widget.
  for (QWidget* cell : std::initializer_list<QWidget*>{label, editor, help}) cell->setVisible(visible);
}

ParamForm::ParamForm(std::vector<ParamSpec> specs, Binding<Value::Dict> params, ViewServices services,
                     const FieldChoices* choices, QWidget* parent)
    : QWidget(parent),
      specs_(std::move(specs)),
      params_(std::move(params)),
      services_(std::move(services)),
      choices_(choices) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(Space::roomy);
  grid_->setVerticalSpacing(Space::regular);
  grid_->setColumnStretch(1, 1);
  Kit::PaletteFollower::follow(*this, QStringLiteral("labelColours"), [this] {
    for (const auto& [key, row] : rows_) colourLabel(*row.label);
  });
}

QWidget* ParamForm::editor(const std::string& key) const {
  const auto row = rows_.find(key);
  // isHidden tells whether the editor itself was hidden, not whether it is on screen, so this
  // works before the form is first shown.
  return row == rows_.end() || row->second.editor->isHidden() ? nullptr : row->second.editor;
}

Binding<Value> ParamForm::valueOf(const ParamSpec& setting) {
  return {[params = params_, setting] { return ParamFormRules::read(setting, params.get()); },
          [this, setting](const Value& value) {
            // Reads the dictionary again at the moment of writing, so the edit lands on top of
            // whatever was stored since the editor was made.
            params_.set(ParamFormRules::written(params_.get(), setting, value));
            edited();
          }};
}

void ParamForm::colourLabel(QLabel& label) const {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this)));
  label.setPalette(palette);
}

void ParamForm::edited() {
  // A change can show or hide other settings; the editors themselves already show the edit.
  if (!refreshing_) refresh(variables_, known_);
}

void ParamForm::refresh(const std::vector<VariableOption>& variables, const Known& known) {
  refreshing_ = true;
  // Coming from `edited`, the arguments are these members themselves; assigning a std::vector or
  // std::map to itself leaves it unchanged.
  variables_ = variables;
  known_ = known;
  const std::vector<ParamSpec> visible = ParamFormRules::visible(specs_, params_.get());
  for (std::size_t index = 0; index < specs_.size(); ++index) {
    const ParamSpec& setting = specs_[index];
    const bool shows = std::ranges::find(visible, setting.key, &ParamSpec::key) != visible.end();
    auto row = rows_.find(setting.key);
    if (!shows) {
      if (row != rows_.end()) row->second.setVisible(false);
      continue;
    }
    if (row == rows_.end()) row = rows_.emplace(setting.key, Row{}).first;
    place(index, row->second);
  }
  refreshing_ = false;
}

void ParamForm::place(std::size_t index, Row& row) {
  const ParamSpec& setting = specs_[index];
  // The grid line is the setting's place in `specs_`, not a count of shown rows: if settings 0 and
  // 2 show first, setting 1 still lands between them later.
  const int line = static_cast<int>(index);
  const auto known = known_.find(setting.key);
  const bool usesKnown = known != known_.end();
  const Qt::Alignment vertical = isTall(setting) ? Qt::AlignTop : Qt::AlignVCenter;
  if (row.label == nullptr) {
    row.label = Kit::label(QString::fromStdString(setting.label), this);
    colourLabel(*row.label);
    if (isTall(setting)) row.label->setContentsMargins(0, tallLabelPadding, 0, 0);
    grid_->addWidget(row.label, line, 0, Qt::AlignRight | vertical);
  }
  // The editor is replaced only when the known values come or go for the setting.
  if (row.editor != nullptr && row.known != usesKnown) {
    grid_->removeWidget(row.editor);
    // Deletion waits for the event loop, in case the refresh was started from one of the editor's
    // own signals.
    row.editor->deleteLater();
    row.editor = nullptr;
    grid_->removeWidget(row.help);
    row.help->deleteLater();
    row.help = nullptr;
  }
  if (row.editor == nullptr) {
    row.known = usesKnown;
    if (usesKnown) {
      const Binding<Value> value = valueOf(setting);
      row.editor = new KnownValueField({[value] { return QString::fromStdString(value.get().stringValue()); },
                                        [value](const QString& text) { value.set(Value(text.toStdString())); }},
                                       known->second, this);
    } else {
      row.editor = new ParamField(setting, valueOf(setting), services_, choices_, this);
    }
    grid_->addWidget(row.editor, line, 1, vertical);
    if (!setting.help.empty() && !usesKnown) {
      row.help = new HelpButton(setting.help, this);
    } else {
      row.help = new QWidget(this);
      row.help->setFixedSize(0, 0);
    }
    grid_->addWidget(row.help, line, 2, vertical);
  }
  if (usesKnown) {
    // The steps above brought `row.known` in line with `usesKnown`, replacing the editor if need
    // be, so the cast names the class it was made as. Keep the two together when adding another
    // kind of editor.
    auto* field = static_cast<KnownValueField*>(row.editor);
    field->setChoices(known->second);
    field->refresh(variables_);
  } else {
    static_cast<ParamField*>(row.editor)->refresh(variables_);
  }
  row.setVisible(true);
}

}  // namespace brindlet
