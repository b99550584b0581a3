#pragma once
// The editor of one setting, by its kind: pill text for text, numbers, code and files, a switch,
// pickers of choices, macros and payment accounts, and the fields of devices, apps, times,
// weekdays, shortcuts and places. It converts between the stored value and what its editor
// shows, and writes only when the person edits.
#include <QWidget>

#include <functional>
#include <vector>

#include "catalogue/param_description.h"
#include "core/binding.h"
#include "gui/fields/field_choices.h"
#include "gui/fields/view_services.h"
#include "logic/scope.h"

namespace brindlet {

class ParamField final : public QWidget {
  Q_OBJECT

 public:
  // `choices` (may be null) outlives the field.
  ParamField(const ParamSpec& setting, Binding<Value> value, const ViewServices& services, const FieldChoices* choices,
             QWidget* parent = nullptr);

  // Shows the bound value as it is now; `variables` are offered by the kinds that take
  // references (ignored by the others).
  void refresh(const std::vector<VariableOption>& variables);

  // The kind's editor.
  QWidget* editor() const { return editor_; }

 private:
  QWidget* make(const ParamSpec& setting, const ViewServices& services, const FieldChoices* choices);
  Binding<QString> text() const;

  ParamSpec spec_;
  Binding<Value> value_;
  QWidget* editor_ = nullptr;
  std::function<void(const std::vector<VariableOption>&)> refresh_;
  std::vector<VariableOption> variables_;  // the values it was last offered for its menu
};

}  // namespace brindlet
