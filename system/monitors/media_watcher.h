#pragma once
// Reports "media" events when the camera or the microphone starts or stops being used, and
// "audioOutput" events when the default sound output changes. Polls every two seconds while
// either kind of watching is on; the first reading of a kind only sets its baseline. Runs on
// its owner's strand.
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

  // `inUse`: watch the camera and the microphone; `output`: watch the sound output. Switching
  // on takes the baseline readings at once.
  void configure(bool inUse, bool output);
  bool isWatching() const { return ticker_.isRunning(); }

  asio::awaitable<void> check();

 private:
  void emitUse(const char* device, std::optional<bool>& last, bool now);

  std::shared_ptr<MediaState> media_;
  std::function<Timestamp()> now_;
  std::function<void(TriggerEvent)> emit_;
  Ticker ticker_;
  asio::any_io_executor executor_;
  bool watchUse_ = false;
  bool watchOutput_ = false;
  std::optional<bool> camera_;
  std::optional<bool> microphone_;
  std::optional<std::string> output_;
};

}  // namespace brindlet
