#pragma once
// A text setting with a list of values it can usefully take: a menu of them, and a text field
// (references allowed) for a value of the person's own, shown after "Other…" and whenever the
// value is none of the list's.
#include <QWidget>

#include <vector>

#include "catalogue/choice.h"
#include "core/binding.h"
#include "logic/scope.h"

namespace brindlet {

class ValueMenu;
class VariableTextField;

class KnownValueField final : public QWidget {
  Q_OBJECT

 public:
  KnownValueField(Binding<QString> text, std::vector<Choice> choices, QWidget* parent = nullptr);

  void setChoices(std::vector<Choice> choices);
  void refresh(const std::vector<VariableOption>& variables);

  ValueMenu* menu() const { return menu_; }
  VariableTextField* textField() const { return field_; }

 private:
  void update();

  Binding<QString> text_;
  std::vector<Choice> choices_;
  bool typing_ = false;
  ValueMenu* menu_ = nullptr;
  VariableTextField* field_ = nullptr;
  std::vector<VariableOption> variables_;
};

}  // namespace brindlet
