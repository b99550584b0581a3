/*
 * Carries outcomes from the saver's callbacks to the main executor: a callback adds its outcome
 * under the lock, and one posted task takes the whole batch and applies it. Callbacks and task
 * hold weak pointers, so what arrives after the object is gone is dropped.
 */
#include "core/application/save_outcomes.h"

#include <asio/post.hpp>

namespace brindlet {

std::shared_ptr<SaveOutcomes> SaveOutcomes::create(asio::any_io_executor main, Apply apply) {
  // The constructor is private, so std::make_shared couldn't call it.
  return std::shared_ptr<SaveOutcomes>(new SaveOutcomes(std::move(main), std::move(apply)));
}

FileSaver::Done SaveOutcomes::recorder(SaveOutcome outcome) {
  return [weak = weak_from_this(), outcome = std::move(outcome)](const std::optional<std::string>& failure) mutable {
    const auto self = weak.lock();
    if (!self) return;
    outcome.failure = failure;
    // The outcome is moved out, so each callback is good for one call.
    self->add(std::move(outcome));
  };
}

void SaveOutcomes::add(SaveOutcome outcome) {
  std::lock_guard guard(lock_);
  batch_.push_back(std::move(outcome));
  if (posted_) return;
  posted_ = true;
  asio::post(main_, [weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self) return;
    std::vector<SaveOutcome> batch;
    {
      std::lock_guard guard(self->lock_);
      batch.swap(self->batch_);
      // Cleared under the same lock as the swap: an outcome added afterwards sees false and posts
      // a new task, so none is stranded.
      self->posted_ = false;
    }
    // Applied without the lock, so the saver's thread can go on adding.
    self->apply_(std::move(batch));
  });
}

}  // namespace brindlet
