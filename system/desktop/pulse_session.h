#pragma once
// What the monitors and the device lists read from the sound server (PulseAudio, or PipeWire's
// PulseAudio service): the sound outputs, the default one, and whether the default input is
// recording. Made by the desktop module; each session is its own connection to the server.
// Every call waits for the server on the calling thread, a second at most; one thread at a
// time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

struct PulseState {
  std::vector<std::string> outputs;  // every sink's description, in the server's order
  std::string defaultOutput;         // the default sink's description; empty without one
  bool defaultInputRunning = false;  // the default source is RUNNING (something records)
};

class PulseSession {
 public:
  virtual ~PulseSession() = default;
  // Nothing when the server stopped answering or went away; the session is then of no further
  // use, and a new one has to be opened.
  virtual std::optional<PulseState> read() = 0;
};

// A session with the user's sound server, never started for the asking; nothing without a
// server or the desktop module.
std::unique_ptr<PulseSession> openPulseSession();

}  // namespace brindlet

// The module's entry: a session owned by the caller, or null when no sound server answers.
extern "C" brindlet::PulseSession* brindlet_pulse_session();
