#pragma once
// An open step card's content: the step's settings form, a "Run Macro" step's inputs, what the
// step did in the last run, and the details section with its reference name and the values it
// hands on. Renaming there rewrites every reference to the step.
#include <QWidget>

#include <string>

#include "base/uuid.h"
#include "catalogue/descriptor.h"
#include "gui/editor/editor_context.h"
#include "model/step.h"

class QLabel;
class QLineEdit;

namespace brindlet {

class DetailsSection;
class LastRunBoxView;
class OutputsLine;
class RunMacroInputs;

class StepForm final : public QWidget {
 public:
  StepForm(EditorContext& context, const Uuid& stepID, QWidget* parent = nullptr);
  void refresh(const Step& step, const ActionDescriptor& descriptor);
  // Applies the step-name field.
  void commitName();
  QLineEdit* nameField() const { return name_; }

 private:
  ParamFormRequest formRequest(const Step& step, const ActionDescriptor& descriptor) const;

  EditorContext& context_;
  Uuid id_;
  ParamForm* form_ = nullptr;
  RunMacroInputs* inputs_ = nullptr;
  QLabel* nothing_;
  LastRunBoxView* lastRun_;
  DetailsSection* details_;
  QLineEdit* name_;
  OutputsLine* outputs_;
  std::string shownName_;
};

}  // namespace brindlet
