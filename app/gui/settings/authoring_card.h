#pragma once
// The card that lets an AI agent write macros: what an agent may do, Connect or Disconnect
// Claude Code, the hint to start a session, the two switches of what agents may read and
// propose, and the command and settings snippet to copy for doing it by hand.
#include <QWidget>

#include "core/settings/authoring_card_model.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace brindlet {

class SymbolLabel;

class AuthoringCard final : public QWidget {
 public:
  explicit AuthoringCard(const AgentTools& tools, QWidget* parent = nullptr);

  AuthoringCardModel& cardModel() { return *model_; }

 protected:
  // Claude Code is asked again each time the card comes on screen.
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* copyable(const std::string& title, const std::string& text);
  QCheckBox* permissionSwitch(const QString& title, const QString& detail, QWidget* parent);
  void refresh();

  AuthoringCardModel* model_;
  SymbolLabel* status_;
  QPushButton* connect_;
  QPushButton* disconnect_;
  QLabel* message_;
  QLabel* hint_;
  QCheckBox* readActivity_;
  QCheckBox* proposeScripts_;
  std::vector<std::pair<std::string, QPushButton*>> copyButtons_;
};

}  // namespace brindlet
