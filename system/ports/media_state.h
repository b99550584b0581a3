#pragma once
// Whether the camera and the microphone are in use, and the sound output in use.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <string>
#include <vector>

namespace brindlet {

class MediaState {
 public:
  virtual ~MediaState() = default;
  // Whether a process of this user has a camera open. False when that can't be read.
  virtual asio::awaitable<bool> cameraInUse() = 0;
  // Calls `changed` on `executor` soon after a camera is opened or closed (shortly after a
  // burst of those), until the next call or the end of this object; a null `changed` stops it.
  // False when that can't be watched: the caller then asks cameraInUse itself from time to time.
  virtual bool watchCamera(asio::any_io_executor executor, std::function<void()> changed) = 0;
  // Calls `changed` on `executor` soon after the sound outputs, the default devices or whether
  // the default input records may have changed (once for a burst of changes), and `lost` once
  // when the sound server goes away, which ends the watch; until the next call or the end of
  // this object. A null `changed` stops it. False when that can't be watched: the caller then
  // asks the readings below itself from time to time.
  virtual bool watchSound(asio::any_io_executor executor, std::function<void()> changed,
                          std::function<void()> lost) = 0;
  // Whether the default sound input is recording. False when that can't be read.
  virtual asio::awaitable<bool> microphoneInUse() = 0;
  // The name of the default sound output; empty when it can't be read.
  virtual asio::awaitable<std::string> outputDeviceName() = 0;
  // The names of every sound output, in the sound server's order; empty when it can't be read.
  virtual asio::awaitable<std::vector<std::string>> soundOutputs() = 0;
};

}  // namespace brindlet
