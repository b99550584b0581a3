#pragma once
// One branch of a flow step under its card: a bar in the step's colour beside the optional
// branch label ("THEN", "OTHERWISE") and the branch's own step list.
#include <QWidget>

#include <optional>

#include "core/theme/theme_rules.h"
#include "model/step.h"

class QLabel;

namespace brindlet {

class EditorContext;
class StepListView;

class BranchRow final : public QWidget {
 public:
  BranchRow(EditorContext& context, const Uuid& parent, Branch branch, QWidget* parentWidget = nullptr);
  void refresh(const std::vector<Step>& steps, Theme::ThemeColor tint, std::optional<QString> label);
  StepListView* list() const { return list_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Theme::ThemeColor tint_ = Theme::ThemeColor::gray;
  bool coloured_ = false;
  QLabel* label_;
  StepListView* list_;
};

}  // namespace brindlet
