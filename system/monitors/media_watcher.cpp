/*
 * Compares successive readings of camera, microphone and sound output and emits an event when one
 * differs from the last. configure() first asks MediaState to signal changes, then pollAsNeeded()
 * runs the ticker for what it couldn't get signalled. Signals and ticks both end in checkCamera()
 * and checkSound(), which share the stored last readings. A reading can suspend, so watched_ is
 * tested again after it.
 */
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
  watchSound(false);
}

void MediaWatcher::spawnCheck(asio::awaitable<void> (MediaWatcher::*check)()) {
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine's frame, while captures would vanish with the temporary lambda.
  asio::co_spawn(
      executor_,
      [](MediaWatcher* self, std::shared_ptr<bool> alive,
         asio::awaitable<void> (MediaWatcher::*check)()) -> asio::awaitable<void> {
        if (*alive) co_await (self->*check)();
      }(this, alive_, check),
      asio::detached);
}

void MediaWatcher::watchCamera(bool on) {
  if (on == cameraWatched_) return;
  if (!on) {
    media_->watchCamera(executor_, nullptr);
    cameraWatched_ = false;
    return;
  }
  // The result tells whether the platform will signal changes; on false the camera is left to
  // polling.
  cameraWatched_ = media_->watchCamera(executor_, [this, alive = alive_] {
    if (*alive) spawnCheck(&MediaWatcher::checkCamera);
  });
}

void MediaWatcher::watchSound(bool on) {
  if (on == soundWatched_) return;
  if (!on) {
    media_->watchSound(executor_, nullptr, nullptr);
    soundWatched_ = false;
    return;
  }
  // Microphone and output share this one watch, and a signal reads whichever of them is watched.
  soundWatched_ = media_->watchSound(
      executor_,
      [this, alive = alive_] {
        if (*alive) spawnCheck(&MediaWatcher::checkSound);
      },
      [this, alive = alive_] {
        if (!*alive) return;
        // The server went away: what it says from now on is polled, from whichever server
        // comes next.
        media_->watchSound(executor_, nullptr, nullptr);
        // Cleared before pollAsNeeded(), which starts the ticker on seeing it; poll() then tries
        // the watch again.
        soundWatched_ = false;
        pollAsNeeded();
      });
}

void MediaWatcher::pollAsNeeded() {
  const bool needed = (watched_.camera && !cameraWatched_) ||
                      ((watched_.microphone || watched_.output) && !soundWatched_);
  if (!needed) {
    ticker_.stop();
  } else if (!ticker_.isRunning()) {
    ticker_.start(std::chrono::seconds(2), [this] { return poll(); });
  }
}

void MediaWatcher::configure(Kinds kinds) {
  // Must be worked out before watched_ is overwritten below, while pollAsNeeded() needs the new
  // value.
  const bool newlyWatched = (kinds.camera && !watched_.camera) || (kinds.microphone && !watched_.microphone) ||
                            (kinds.output && !watched_.output);
  watchCamera(kinds.camera);
  watchSound(kinds.microphone || kinds.output);
  // A kind switched off forgets its reading, so switching it on later sets a new baseline instead
  // of reporting a change against an old one.
  if (!kinds.camera) camera_.reset();
  if (!kinds.microphone) microphone_.reset();
  if (!kinds.output) output_.reset();
  watched_ = kinds;
  pollAsNeeded();
  // The baseline of what was just switched on.
  if (newlyWatched) asio::co_spawn(executor_, check(), asio::detached);
}

void MediaWatcher::emitUse(const char* device, std::optional<bool>& last, bool now) {
  // The readings unused, unused, used give nothing, nothing and then "started"; the first one is
  // just stored.
  if (last && *last != now) {
    emit_(TriggerEvent("media", {{"device", device}, {"event", now ? "started" : "stopped"}},
                       now_()));
  }
  last = now;
}

asio::awaitable<void> MediaWatcher::checkCamera() {
  if (!watched_.camera) co_return;
  const bool camera = co_await media_->cameraInUse();
  if (watched_.camera) emitUse("camera", camera_, camera);
}

asio::awaitable<void> MediaWatcher::checkSound() {
  if (watched_.microphone) {
    const bool microphone = co_await media_->microphoneInUse();
    // Switched off meanwhile: the reading is not a baseline for a later switch-on.
    if (watched_.microphone) emitUse("microphone", microphone_, microphone);
  }
  if (watched_.output) {
    const std::string name = co_await media_->outputDeviceName();
    // An empty name leaves the last known one in place: "A", empty, "B" gives a single change from
    // "A" to "B".
    if (watched_.output && !name.empty()) {
      if (output_ && *output_ != name) {
        emit_(TriggerEvent("audioOutput", {{"device", name}, {"previous", *output_}}, now_()));
      }
      output_ = name;
    }
  }
}

asio::awaitable<void> MediaWatcher::poll() {
  // A sound server that has come (back) since is watched from now on, which may end the polling.
  if ((watched_.microphone || watched_.output) && !soundWatched_) {
    watchSound(true);
    pollAsNeeded();
  }
  co_await check();
}

asio::awaitable<void> MediaWatcher::check() {
  // A watched camera is read here only for its baseline.
  if (watched_.camera && (!cameraWatched_ || !camera_)) co_await checkCamera();
  co_await checkSound();
}

}  // namespace brindlet
