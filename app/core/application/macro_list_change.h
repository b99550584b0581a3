#pragma once
// One undo step of the macro list, named after the kind of change: an edit of one macro holds
// that macro before and after it; a change of the list's shape (an add, a delete, a move, a
// change of several macros) holds the whole list before and after. It is pushed after the
// change has happened, so its first redo does nothing; undo and redo put the macro or the list
// back through the application object, which records neither. Quick edits of one macro fold
// into the step on top, which then redoes to the latest state.
#include <QPointer>
#include <QUndoCommand>

#include <memory>
#include <variant>
#include <vector>

#include "model/macro.h"

namespace brindlet {

class AppModel;

class MacroListChange final : public QUndoCommand {
 public:
  MacroListChange(QPointer<AppModel> model, std::vector<Macro> before, std::vector<Macro> after,
                  const QString& name, bool folds);
  // An edit of one macro ("Edit Macro").
  MacroListChange(QPointer<AppModel> model, Macro before, Macro after, bool folds);

  void undo() override;
  void redo() override;
  int id() const override;
  // Takes over a folding change's outcome.
  bool mergeWith(const QUndoCommand* other) override;

 private:
  struct OneMacro {
    Macro before;
    // Shared with the edits folded into this step, so a fold copies no macro.
    std::shared_ptr<const Macro> after;
  };
  struct WholeList {
    std::vector<Macro> before;
    std::vector<Macro> after;
  };

  QPointer<AppModel> model_;
  std::variant<OneMacro, WholeList> change_;
  bool folds_;
  bool pushed_ = false;
};

}  // namespace brindlet
