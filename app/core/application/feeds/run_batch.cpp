/*
 * Notes gather in two sets until a zero-interval single-shot timer, started by the first of them,
 * fires from the event loop and publishes the batch.
 */
#include "core/application/feeds/run_batch.h"

#include <utility>

namespace brindlet {

RunFeed::RunFeed(std::function<void(const RunBatch&)> publish) : publish_(std::move(publish)) {
  due_.setSingleShot(true);
  due_.setInterval(0);
  // The pending batch is emptied before publishing, so a run noted from within publish_ goes into
  // the next batch.
  QObject::connect(&due_, &QTimer::timeout, [this] { publish_(std::exchange(pending_, {})); });
}

void RunFeed::note(const RunRecord& run) {
  pending_.runs.insert(run.id);
  pending_.macros.insert(run.macroID);
  if (!due_.isActive()) due_.start();
}

}  // namespace brindlet
