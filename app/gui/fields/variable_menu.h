#pragma once
// The small braces button beside a field that takes references: its menu lists the values the
// setting may refer to under their groups and hands the chosen one to `insert`. Without any
// values it hides.
#include <QToolButton>

class QMenu;

#include <functional>
#include <vector>

#include "logic/scope.h"

namespace brindlet {

class VariableMenu final : public QToolButton {
 public:
  explicit VariableMenu(std::function<void(const VariableOption&)> insert, QWidget* parent = nullptr);

  // Refills the menu when the values changed.
  void setVariables(const std::vector<VariableOption>& variables);
  QMenu* popup() const { return menu_; }

 private:
  void paintSymbol();

  std::function<void(const VariableOption&)> insert_;
  std::vector<VariableOption> variables_;
  QMenu* menu_ = nullptr;
};

}  // namespace brindlet
