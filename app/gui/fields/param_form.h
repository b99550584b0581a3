#pragma once
// The settings of one trigger, condition or step as a form: a row per setting (label, editor,
// help) for the settings that apply to the current values. The host hands it the item type's
// settings, a binding to the item's stored settings (read and written through the application
// object), the views' services the editors need and what the pickers list (outliving the form;
// null lists nothing); `refresh` shows the stored settings and the values the item may refer to
// as they are now.
//
// Reconciled: one row per setting key, made the first time the setting shows and then updated in
// place, so a refresh never replaces the editor that has the keyboard focus. A setting that stops
// applying is hidden and keeps its stored value. A setting never edited reads its default and
// nothing is written for it; an edit always stores the key (also the default or null) and no key
// is ever removed.
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "catalogue/param_description.h"
#include "core/binding.h"
#include "gui/fields/field_choices.h"
#include "gui/fields/view_services.h"
#include "logic/scope.h"

namespace brindlet {

class ParamForm final : public QWidget {
  Q_OBJECT

 public:
  // Per setting key, the values to offer for it instead of its own editor (a known-value
  // field, which stores text whatever the setting's kind).
  using Known = std::map<std::string, std::vector<Choice>>;

  ParamForm(std::vector<ParamSpec> specs, Binding<Value::Dict> params, ViewServices services,
            const FieldChoices* choices, QWidget* parent = nullptr);

  void refresh(const std::vector<VariableOption>& variables, const Known& known = {});

  // The editor shown for a setting (a ParamField or a KnownValueField), or null while hidden.
  QWidget* editor(const std::string& key) const;

 private:
  struct Row {
    QLabel* label = nullptr;
    QWidget* editor = nullptr;  // a ParamField or a KnownValueField
    QWidget* help = nullptr;    // a HelpButton, or an empty placeholder
    bool known = false;

    void setVisible(bool visible) const;
  };

  Binding<Value> valueOf(const ParamSpec& spec);
  void place(std::size_t index, Row& row);
  void colourLabel(QLabel& label) const;
  void edited();

  std::vector<ParamSpec> specs_;
  Binding<Value::Dict> params_;
  ViewServices services_;
  const FieldChoices* choices_;
  QGridLayout* grid_ = nullptr;
  std::map<std::string, Row> rows_;
  std::vector<VariableOption> variables_;
  Known known_;
  bool refreshing_ = false;
};

}  // namespace brindlet
