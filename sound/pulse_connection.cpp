/*
 * Runs libpulse's plain main loop by hand, turn by turn, in open and finish. Callers start
 * operations on the context, hand them to track and then call finish, which turns the loop until
 * they end. Once failed_ is set it stays set, so isReady is false from then on.
 */
#include "pulse_connection.h"

#include <algorithm>

namespace brindlet {

std::unique_ptr<PulseConnection> PulseConnection::open(Clock::duration patience) {
  const Clock::time_point deadline = Clock::now() + patience;
  pa_mainloop* loop = pa_mainloop_new();
  if (loop == nullptr) return nullptr;
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Brindlet");
  if (context == nullptr) {
    pa_mainloop_free(loop);
    return nullptr;
  }
  // From here the connection owns both, so each early return below disconnects and frees them.
  std::unique_ptr<PulseConnection> connection(new PulseConnection(loop, context));
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return nullptr;
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) return connection;
    if (!PA_CONTEXT_IS_GOOD(state) || !connection->iterate(deadline)) return nullptr;
  }
}

PulseConnection::~PulseConnection() {
  close();
  pa_context_unref(context_);
  pa_mainloop_free(loop_);
}

bool PulseConnection::isReady() const {
  return !failed_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

void PulseConnection::track(pa_operation* operation) {
  if (operation == nullptr) {
    // A null operation makes the next finish return false without waiting.
    failed_ = true;
    return;
  }
  operations_.push_back(operation);
}

bool PulseConnection::anyRunning() const {
  return std::any_of(operations_.begin(), operations_.end(), [](pa_operation* operation) {
    return pa_operation_get_state(operation) == PA_OPERATION_RUNNING;
  });
}

bool PulseConnection::finish(Clock::time_point deadline) {
  // Callbacks may track further operations while the loop turns.
  while (isReady() && anyRunning()) {
    if (!iterate(deadline)) failed_ = true;
  }
  // Taken before the clean-up, which releases operations whether they ended or not.
  const bool finished = isReady();
  for (pa_operation* operation : operations_) {
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
  }
  operations_.clear();
  if (!finished) close();
  return finished;
}

bool PulseConnection::iterate(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  if (left <= 0) return false;
  // The timeout is an int of microseconds, so it is capped at 1,000,000,000 (1000 seconds); a
  // longer wait takes further turns from the callers' loops.
  return pa_mainloop_prepare(loop_, static_cast<int>(std::min<long long>(left, 1'000'000'000))) >= 0 &&
         pa_mainloop_poll(loop_) >= 0 && pa_mainloop_dispatch(loop_) >= 0;
}

void PulseConnection::close() {
  failed_ = true;
  pa_context_disconnect(context_);  // nothing when not connected
}

}  // namespace brindlet
