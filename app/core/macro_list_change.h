#pragma once
// One undo step of the macro list: the list before and after the change, named after the kind
// of change. It is pushed after the change has happened, so its first redo does nothing; undo
// and redo put the whole list back through the application object, which records neither.
// Quick edits of one macro fold into the step on top, which then redoes to the latest list.
#include <QPointer>
#include <QUndoCommand>

#include <vector>

#include "model/macro.h"

namespace brindlet {

class AppModel;

class MacroListChange final : public QUndoCommand {
 public:
  MacroListChange(QPointer<AppModel> model, std::vector<Macro> before, std::vector<Macro> after,
                  const QString& name, bool folds);

  void undo() override;
  void redo() override;
  int id() const override;
  // Takes over a folding change's list.
  bool mergeWith(const QUndoCommand* other) override;

 private:
  QPointer<AppModel> model_;
  std::vector<Macro> before_;
  std::vector<Macro> after_;
  bool folds_;
  bool pushed_ = false;
};

}  // namespace brindlet
