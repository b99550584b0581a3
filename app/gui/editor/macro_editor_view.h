#pragma once
// The editor of one macro: its toolbar along the top, then one scrolling column of the header,
// the step-through bar, the permission banner, the first-run tip, the snooze banner and the sections "When", "Only if"
// and "Do". Every control writes the changed macro back through the binding at once; the
// application object saves it. The column follows the application object's change feed and
// updates only what changed: cards are kept by id, never rebuilt, so a field keeps its focus
// while the person types.
#include <QWidget>

#include <memory>

#include "core/binding.h"
#include "gui/fields/view_services.h"
#include "gui/kit/keyed_column.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace brindlet {

class AddButton;
class AppModel;
class EditorContext;
class EditorHeader;
class EditorToolbar;
class PermissionBanner;
class SectionBlock;
class StepListView;
class SteppingBar;
class TestValuesSheet;

class MacroEditorView final : public QWidget {
  Q_OBJECT

 public:
  MacroEditorView(AppModel& app, Binding<Macro> macro, ViewServices services = {}, QWidget* parent = nullptr);
  ~MacroEditorView() override;

  // Shows the macro and the application object as they are now.
  void refresh();
  // Opens the test values sheet (window-modal) for a copy of the macro as it is now.
  void showTestValues();

  EditorHeader* header() const { return header_; }
  StepListView* steps() const { return steps_; }
  TestValuesSheet* testValuesSheet() const;

 private:
  QWidget* makeTip(QWidget* parent);
  QWidget* makeSnoozeBanner(QWidget* parent);
  QWidget* makeWhen(QWidget* parent);
  QWidget* makeOnlyIf(QWidget* parent);
  QWidget* makeDo(QWidget* parent);
  void addTrigger(const std::string& type);
  void addCondition(const std::string& type);

  std::unique_ptr<EditorContext> context_;
  EditorToolbar* toolbar_;
  QScrollArea* scroll_;
  EditorHeader* header_ = nullptr;
  SteppingBar* stepping_ = nullptr;
  PermissionBanner* banner_ = nullptr;
  QWidget* snooze_ = nullptr;
  QLabel* snoozeText_ = nullptr;
  QLabel* noTriggers_ = nullptr;
  QVBoxLayout* triggerColumn_ = nullptr;
  std::unique_ptr<KeyedColumn<Uuid>> triggers_;
  AddButton* addConditionBeside_ = nullptr;
  SectionBlock* onlyIf_ = nullptr;
  QVBoxLayout* conditionColumn_ = nullptr;
  std::unique_ptr<KeyedColumn<Uuid>> conditions_;
  QLabel* noSteps_ = nullptr;
  StepListView* steps_ = nullptr;
  QWidget* sheet_ = nullptr;
};

}  // namespace brindlet
