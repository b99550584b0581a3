#pragma once
// Reports "media" events when the camera or the microphone starts or stops being used (each
// watched on its own), and "audioOutput" events when the default sound output changes. Where
// the platform says when a camera is opened or closed, or when the sound server's devices
// change, that is read once at the start and then on each such change; what it can't say is
// polled every two seconds while watched (and the sound server from the moment it goes away).
// The first reading of a kind only sets its baseline. Runs on its owner's strand.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/time.h"
#include "monitors/ticker.h"
#include "ports/media_state.h"
#include "model/run_record.h"

namespace brindlet {

class MediaWatcher {
 public:
  MediaWatcher(asio::any_io_executor executor, std::shared_ptr<MediaState> media,
               std::function<Timestamp()> now, std::function<void(TriggerEvent)> emit);
  ~MediaWatcher();
  MediaWatcher(const MediaWatcher&) = delete;
  MediaWatcher& operator=(const MediaWatcher&) = delete;

  // What is watched: the camera's use, the microphone's use, the sound output.
  struct Kinds {
    bool camera = false;
    bool microphone = false;
    bool output = false;
    friend bool operator==(const Kinds&, const Kinds&) = default;
  };
  // Switching a kind on takes its baseline reading at once.
  void configure(Kinds kinds);
  bool isWatching() const { return watched_ != Kinds{}; }
  bool isPolling() const { return ticker_.isRunning(); }

  // Reads what is watched and reports what changed since the last reading.
  asio::awaitable<void> check();
  // A tick of the polling: tries again to watch the sound server, then checks.
  asio::awaitable<void> poll();

 private:
  void emitUse(const char* device, std::optional<bool>& last, bool now);
  void watchCamera(bool on);
  void watchSound(bool on);
  // Polls while something watched can't be watched otherwise.
  void pollAsNeeded();
  // Runs `check` of this watcher on its executor, unless the watcher is gone by then.
  void spawnCheck(asio::awaitable<void> (MediaWatcher::*check)());
  asio::awaitable<void> checkCamera();
  asio::awaitable<void> checkSound();

  std::shared_ptr<MediaState> media_;
  std::function<Timestamp()> now_;
  std::function<void(TriggerEvent)> emit_;
  Ticker ticker_;
  asio::any_io_executor executor_;
  Kinds watched_;
  bool cameraWatched_ = false;
  bool soundWatched_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::optional<bool> camera_;
  std::optional<bool> microphone_;
  std::optional<std::string> output_;
};

}  // namespace brindlet
