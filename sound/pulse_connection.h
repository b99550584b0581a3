#pragma once
// A connection to the user's sound server through libpulse, its main loop driven on the calling
// thread and only while a caller waits, each wait bounded by a deadline. The server is never
// started for the asking. One thread at a time.
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace brindlet {

class PulseConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // Nothing when no server answers within `patience`.
  static std::unique_ptr<PulseConnection> open(Clock::duration patience);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_context* context() const { return context_; }
  bool isReady() const;

  // Takes an operation started on this connection (null when it could not start).
  void track(pa_operation* operation);
  // Runs the loop until every tracked operation has ended. False when the connection failed
  // or the deadline passed first: the operations still running are then cancelled, so their
  // callbacks never run later, and the connection is closed for good.
  bool finish(Clock::time_point deadline);

 private:
  PulseConnection(pa_mainloop* loop, pa_context* context) : loop_(loop), context_(context) {}
  // One turn of the loop, waiting until the deadline at most; false on a loop failure.
  bool iterate(Clock::time_point deadline);
  bool anyRunning() const;
  void close();

  pa_mainloop* loop_;
  pa_context* context_;
  std::vector<pa_operation*> operations_;
  bool failed_ = false;
};

}  // namespace brindlet
