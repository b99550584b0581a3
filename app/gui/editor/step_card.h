#pragma once
// One step: its card (title, summary, status, drag handle, menu), its settings form while open,
// and for a flow step its nested lists below it, behind a bar of its colour.
#include <QWidget>

#include "base/uuid.h"
#include "core/theme/theme_rules.h"
#include "model/step.h"

class QMenu;
class QToolButton;

namespace brindlet {

class BranchRow;
class CardShell;
class EditorContext;
class StepForm;

class StepCard final : public QWidget {
 public:
  StepCard(EditorContext& context, const Uuid& id, QWidget* parent = nullptr);
  void refresh(const Step& step);
  CardShell* shell() const { return shell_; }
  // The label popup, while it shows.
  QWidget* labelPopup() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillMenu(QMenu& menu);
  void refreshBranches(const Step& step, Theme::ThemeColor tint, bool hasElse);
  void entered();
  void rename();

  EditorContext& context_;
  Uuid id_;
  QWidget* holder_;  // the shell, faded while dragged
  CardShell* shell_;
  StepForm* form_ = nullptr;
  QWidget* unavailable_ = nullptr;
  QWidget* branches_ = nullptr;
  BranchRow* main_ = nullptr;
  BranchRow* otherwise_ = nullptr;
  QToolButton* otherwiseButton_ = nullptr;
  QWidget* popup_ = nullptr;
};

}  // namespace brindlet
