/*
 * Keeps a menu and a text field in step over one bound text. A pick or an edit writes through
 * `text_` and then calls `update`, which reads the binding back, titles the menu and decides
 * whether the text field shows. New choices and variables from the host pass through the same
 * `update`.
 */
#include "gui/fields/known_value_field.h"

#include <QHBoxLayout>

#include "core/fields/known_value_menus.h"
#include "gui/kit/layouts.h"
#include "gui/kit/menu_text.h"
#include "gui/fields/value_menu.h"
#include "gui/fields/variable_text_field.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

KnownValueField::KnownValueField(Binding<QString> text, std::vector<Choice> choices, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), choices_(std::move(choices)) {
  auto* row = Kit::row(this, Space::medium);
  menu_ = new ValueMenu(
      [this] { return KnownValueMenus::knownItems(choices_, text_.get().toStdString()); },
      [this](const std::optional<std::string>& value) {
        // No value means the person wants to type one: the stored text stays and only `typing_`
        // turns on, until a listed value is picked.
        typing_ = !value;
        if (value) text_.set(QString::fromStdString(*value));
        update();
      },
      this);
  // At the start of the row, where a field begins, also while the text field is hidden.
  row->addWidget(menu_, 0, Qt::AlignLeft | Qt::AlignVCenter);
  field_ = new VariableTextField({[this] { return text_.get(); },
                                  [this](const QString& typed) {
                                    text_.set(typed);
                                    update();
                                  }},
                                 {.placeholder = QStringLiteral("A value"), .singleLine = true}, this);
  row->addWidget(field_, 1);
  update();
}

void KnownValueField::setChoices(std::vector<Choice> choices) {
  choices_ = std::move(choices);
  update();
}

void KnownValueField::refresh(const std::vector<VariableOption>& variables) {
  variables_ = variables;
  update();
}

// Hides QWidget::update(), so calls in this class land here and don't ask for a repaint.
void KnownValueField::update() {
  const std::string text = text_.get().toStdString();
  menu_->setText(Kit::menuText(KnownValueMenus::knownTitle(choices_, text)));
  const bool shown = KnownValueMenus::showsTextField(choices_, text, typing_);
  // A hidden field is not refreshed; it catches up from `variables_` when it next shows.
  if (shown) field_->refresh(variables_);
  field_->setVisible(shown);
}

}  // namespace brindlet
