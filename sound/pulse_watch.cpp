// The sound server's change events, on libpulse's threaded loop: the loop's thread sleeps in
// poll between events, so watching costs nothing while nothing changes.
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <memory>
#include <utility>

#include "desktop/pulse_watch.h"

namespace brindlet {

namespace {

// Limits the whole wait for the connection in start, not each wake-up.
constexpr pa_usec_t answerPatience = PA_USEC_PER_SEC;

// Owns the loop, its thread and the context. The calls given by the owner run on the loop's
// thread, and only while connected_ is set, so nothing is reported before start has succeeded or
// after the connection is lost.
class LibpulseWatch final : public PulseWatch {
 public:
  explicit LibpulseWatch(Calls calls) : calls_(std::move(calls)) {}

  ~LibpulseWatch() override {
    if (loop_ == nullptr) return;
    // Waits for the thread to end, so no call is running during the steps below. A thread can't
    // wait for itself, so the watch must not be destroyed from inside one of its own calls.
    pa_threaded_mainloop_stop(loop_);
    if (context_ != nullptr) {
      // Disconnecting reports the state change at once, on this thread.
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_set_subscribe_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(loop_);
  }
  LibpulseWatch(const LibpulseWatch&) = delete;
  LibpulseWatch& operator=(const LibpulseWatch&) = delete;

  // Returns false at the first failure and leaves the clean-up to the destructor, which copes with
  // a missing loop or context.
  bool start() {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) return false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    context_ = pa_context_new(api, "Brindlet");
    if (context_ == nullptr) return false;
    pa_context_set_state_callback(context_, &LibpulseWatch::stateChanged, this);
    // The thread doesn't run yet, so the context can be used without the lock up to here.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;

    pa_threaded_mainloop_lock(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0) {
      pa_threaded_mainloop_unlock(loop_);
      return false;
    }
    timeval deadline{};
    pa_timeval_add(pa_gettimeofday(&deadline), answerPatience);
    // Waiting on the loop has no time limit of its own; this timer wakes it when the server stays
    // silent.
    pa_time_event* timer = api->time_new(api, &deadline, &LibpulseWatch::timedOut, this);
    pa_context_state_t state = pa_context_get_state(context_);
    while (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) && !timedOut_) {
      // Gives up the lock while it sleeps and holds it again on return, so the state and timedOut_
      // are read under it.
      pa_threaded_mainloop_wait(loop_);
      state = pa_context_get_state(context_);
    }
    api->time_free(timer);
    const bool subscribed = state == PA_CONTEXT_READY && subscribe();
    // Set under the lock that start still holds, so the loop's thread can't deliver an event
    // between subscribing and this.
    connected_ = subscribed;
    pa_threaded_mainloop_unlock(loop_);
    return subscribed;
  }

 private:
  bool subscribe() {
    pa_context_set_subscribe_callback(context_, &LibpulseWatch::event, this);
    constexpr auto mask = static_cast<pa_subscription_mask_t>(
        PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    pa_operation* operation = pa_context_subscribe(context_, mask, nullptr, nullptr);
    if (operation == nullptr) return false;
    // Drops only this reference; the request itself goes on. True means it was sent, as the
    // server's answer isn't awaited.
    pa_operation_unref(operation);
    return true;
  }

  static void stateChanged(pa_context* context, void* data) {
    auto* self = static_cast<LibpulseWatch*>(data);
    // Wakes start, which reads the new state itself.
    pa_threaded_mainloop_signal(self->loop_, 0);
    if (self->connected_ && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
      // Cleared first, so a loss is told once even if further state changes follow.
      self->connected_ = false;
      if (self->calls_.lost) self->calls_.lost();
    }
  }

  static void timedOut(pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
    auto* self = static_cast<LibpulseWatch*>(data);
    self->timedOut_ = true;
    pa_threaded_mainloop_signal(self->loop_, 0);
  }

  static void event(pa_context*, pa_subscription_event_type_t, uint32_t, void* data) {
    auto* self = static_cast<LibpulseWatch*>(data);
    if (self->connected_ && self->calls_.changed) self->calls_.changed();
  }

  Calls calls_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  // Read and written on the loop's thread, or under its lock.
  bool connected_ = false;
  bool timedOut_ = false;
};

}  // namespace

}  // namespace brindlet

// Moves the calls out of `*calls`, even when starting then fails. The caller owns the watch
// returned; null means it couldn't start.
extern "C" brindlet::PulseWatch* brindlet_pulse_watch(brindlet::PulseWatch::Calls* calls) {
  auto watch = std::make_unique<brindlet::LibpulseWatch>(std::move(*calls));
  if (!watch->start()) return nullptr;
  return watch.release();
}
