#pragma once
// Told when the sound server's outputs, inputs or default devices change (a device added or
// removed, a default chosen, an input starting or stopping to record), so the monitors read
// the server then instead of asking it every few seconds. Made by the desktop module; the
// server's events arrive on a thread of the watch's own.
#include <functional>
#include <memory>

namespace brindlet {

class PulseWatch {
 public:
  // What the watch calls, on its own thread. `changed` may come in bursts; `lost` comes once,
  // when the connection to the server ends, and nothing is called after it.
  struct Calls {
    std::function<void()> changed;
    std::function<void()> lost;
  };

  // Stops the watch: once destroyed, nothing of `Calls` runs.
  virtual ~PulseWatch() = default;
};

// A watch on the user's sound server, never started for the asking; nothing without a server
// or the desktop module.
std::unique_ptr<PulseWatch> watchPulse(PulseWatch::Calls calls);

}  // namespace brindlet

// The module's entry: a watch owned by the caller, or null when no sound server answers.
extern "C" brindlet::PulseWatch* brindlet_pulse_watch(brindlet::PulseWatch::Calls* calls);
