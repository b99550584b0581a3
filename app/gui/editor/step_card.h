#pragma once
// One step: its card (title, summary, status, drag handle, menu), its settings form while open,
// and for a flow step its nested lists below it, behind a bar of its colour.
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/uuid.h"
#include "core/theme/theme_rules.h"
#include "catalogue/choice.h"
#include "model/macro.h"
#include "model/run_record.h"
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
  // Shows the step as the editor's last refresh found it; a card whose step and inputs are as
  // they were keeps what it shows (its form too), and only its nested lists look again.
  void refresh(const Step& step);
  CardShell* shell() const { return shell_; }
  // The label popup, while it shows.
  QWidget* labelPopup() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a card shows besides its step: every input it reads, cheap to compare. An open card's
  // form reads a little more of the macro: the values an If step's right side offers, and the
  // name and inputs of the macro a Run Macro step runs (which may be this one).
  struct Inputs {
    std::uint64_t revision = 0;
    std::size_t seen = 0;
    std::vector<std::string> issues;
    std::optional<StepLog> lastRun;
    bool paused = false;
    bool dragged = false;
    bool open = false;
    std::map<std::string, std::vector<Choice>> known;
    std::optional<std::pair<std::string, std::vector<MacroInput>>> ran;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs inputs(const Step& step) const;
  // Brings the header, the form and the fade up to date.
  void showStep(const Step& step, const ActionDefinition* action);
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
  std::optional<Step> shownStep_;  // what the last full refresh showed
  Inputs shownInputs_;
  bool pictured_ = false;  // whether the card last showed a picture
};

}  // namespace brindlet
