#pragma once
// A coding agent's setup row inside its plugin card: the status label and the buttons of the
// state, the last-heard line with Test while set up, and the last failure in red. Set Up… and
// Update… open the confirmation sheet showing exactly what is added.
#include <QWidget>

#include "core/settings/agent_setup_row_model.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace brindlet {

class SymbolLabel;

class AgentSetupRow final : public QWidget {
 public:
  AgentSetupRow(AgentInstaller::Agent agent, AppModel& model, const AgentTools& tools, QWidget* parent = nullptr);

  AgentSetupRowModel& rowModel() { return *model_; }
  // The confirmation sheet, window-modal; its add button installs.
  void confirm();

 protected:
  // The agent's file is read again each time the row comes on screen: changes made outside
  // show then.
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  AgentSetupRowModel* model_;
  SymbolLabel* label_;
  QHBoxLayout* buttons_;
  QWidget* testLine_;
  QLabel* heard_;
  QLabel* testResult_;
  QPushButton* test_;
  QLabel* error_;
};

}  // namespace brindlet
