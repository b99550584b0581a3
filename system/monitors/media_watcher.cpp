#include "monitors/media_watcher.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <chrono>
#include <utility>

namespace brindlet {

MediaWatcher::MediaWatcher(asio::any_io_executor executor, std::shared_ptr<MediaState> media,
                           std::function<Timestamp()> now, std::function<void(TriggerEvent)> emit)
    : media_(std::move(media)),
      now_(std::move(now)),
      emit_(std::move(emit)),
      ticker_(executor),
      executor_(std::move(executor)) {}

MediaWatcher::~MediaWatcher() {
  *alive_ = false;
  watchCamera(false);
}

void MediaWatcher::watchCamera(bool on) {
  if (on == cameraWatched_) return;
  if (!on) {
    media_->watchCamera(executor_, nullptr);
    cameraWatched_ = false;
    return;
  }
  cameraWatched_ = media_->watchCamera(executor_, [this, alive = alive_] {
    asio::co_spawn(
        executor_,
        [](MediaWatcher* self, std::shared_ptr<bool> alive) -> asio::awaitable<void> {
          if (*alive) co_await self->checkCamera();
        }(this, alive),
        asio::detached);
  });
}

void MediaWatcher::configure(bool inUse, bool output) {
  watchCamera(inUse);
  if (!inUse) {
    camera_.reset();
    microphone_.reset();
  }
  watchUse_ = inUse;
  watchOutput_ = output;
  if (!output) output_.reset();
  if (!inUse && !output) {
    ticker_.stop();
    return;
  }
  if (ticker_.isRunning()) return;
  ticker_.start(std::chrono::seconds(2), [this] { return check(); });
  asio::co_spawn(executor_, check(), asio::detached);
}

void MediaWatcher::emitUse(const char* device, std::optional<bool>& last, bool now) {
  if (last && *last != now) {
    emit_(TriggerEvent("media", {{"device", device}, {"event", now ? "started" : "stopped"}},
                       now_()));
  }
  last = now;
}

asio::awaitable<void> MediaWatcher::checkCamera() {
  if (!watchUse_) co_return;
  const bool camera = co_await media_->cameraInUse();
  if (watchUse_) emitUse("camera", camera_, camera);
}

asio::awaitable<void> MediaWatcher::check() {
  if (watchUse_) {
    // A watched camera is read here only for its baseline.
    if (!cameraWatched_ || !camera_) co_await checkCamera();
    const bool microphone = co_await media_->microphoneInUse();
    // Switched off meanwhile: the reading is not a baseline for a later switch-on.
    if (watchUse_) emitUse("microphone", microphone_, microphone);
  }
  if (watchOutput_) {
    const std::string name = co_await media_->outputDeviceName();
    if (watchOutput_ && !name.empty()) {
      if (output_ && *output_ != name) {
        emit_(TriggerEvent("audioOutput", {{"device", name}, {"previous", *output_}}, now_()));
      }
      output_ = name;
    }
  }
}

}  // namespace brindlet
