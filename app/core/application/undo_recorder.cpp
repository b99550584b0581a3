#include "core/application/undo_recorder.h"

#include <chrono>

namespace brindlet {

namespace {

// Changes of the same macro closer together than this are one undo step.
constexpr auto foldWithin = std::chrono::seconds(1);

}  // namespace

bool UndoRecorder::folds(const std::optional<Uuid>& touched, Timestamp now) {
  const bool folding = touched && touched == lastTouched_ && now < lastPoint_ + foldWithin;
  lastPoint_ = now;
  if (!folding) lastTouched_ = touched;
  return folding;
}

void UndoRecorder::restoring(const std::function<void()>& putBack) {
  restoring_ = true;
  putBack();
  restoring_ = false;
  lastTouched_.reset();
}

}  // namespace brindlet
