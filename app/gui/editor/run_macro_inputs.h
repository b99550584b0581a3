#pragma once
// A "Run Macro" step's inputs: one field per named input of the chosen macro, each editing the
// step's "input.<name>" setting (an emptied field removes it).
#include <QWidget>

#include <string>
#include <vector>

#include "core/binding.h"
#include "logic/scope.h"
#include "model/value.h"

class QGridLayout;
class QLabel;

namespace brindlet {

class EditorContext;
class VariableTextField;

class RunMacroInputs final : public QWidget {
 public:
  RunMacroInputs(EditorContext& context, Binding<Value::Dict> params, QWidget* parent = nullptr);
  void refresh(const Value::Dict& params, const std::vector<VariableOption>& variables);

 private:
  EditorContext& context_;
  Binding<Value::Dict> params_;
  QLabel* none_;
  QWidget* grid_;
  std::vector<std::string> shown_;  // the inputs' names and placeholders the rows were made for
  std::vector<VariableTextField*> fields_;
};

}  // namespace brindlet
