#pragma once
// The bookkeeping of the macro list's undo steps: the editor window's undo stack, once it is
// handed over; whether a change is recorded now (not while undo or redo puts a list back); and
// whether a change folds into the step on top, as changes of the same one macro less than a
// second apart do.
#include <QPointer>
#include <QUndoStack>

#include <functional>
#include <optional>

#include "base/time.h"
#include "base/uuid.h"

namespace brindlet {

class UndoRecorder final {
 public:
  void setStack(QUndoStack* stack) { stack_ = stack; }
  // Whether a change is recorded now: a stack was handed over and nothing is being put back.
  bool records() const { return stack_ && !restoring_; }
  // Whether a change at `now` that touched this macro (nothing: none or several) folds into the
  // step on top; the change is remembered for the next one.
  bool folds(const std::optional<Uuid>& touched, Timestamp now);
  // Pushes the step onto the stack, which owns it; only while `records`.
  void push(QUndoCommand* step) { stack_->push(step); }
  // Runs `putBack` unrecorded; the change after it starts a step of its own.
  void restoring(const std::function<void()>& putBack);

 private:
  QPointer<QUndoStack> stack_;
  bool restoring_ = false;
  Timestamp lastPoint_ = Timestamp::min();
  std::optional<Uuid> lastTouched_;
};

}  // namespace brindlet
