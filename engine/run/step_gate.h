#pragma once
// StepGate: the meeting point between a step-through run and the person's controls. The run
// waits at the gate before each step; the controls release it for one step (step), for the rest
// of the run (finish) or end it (stop).
//
// A serialised service: its state is touched only on its own strand. The controls may be called
// from any thread; each is carried out on the strand in the order it was called. A gate is
// made shared (make) and the run holds it only weakly while it waits: when the last owner lets
// the gate go while a run waits, the run is released as by stop, so it never waits forever.
#include <functional>
#include <memory>
#include <optional>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/one_shot.h"
#include "async/serial_service.h"
#include "base/uuid.h"

namespace brindlet {

class StepGate : public SerialService, public std::enable_shared_from_this<StepGate> {
 public:
  // Told the id of the step the run is about to pause before, on the gate's strand: it must
  // hand the id on and never wait for the gate.
  using PauseCallback = std::function<void(const Uuid& stepID)>;

  static std::shared_ptr<StepGate> make(asio::any_io_executor executor);

  void setOnPause(PauseCallback callback);
  // Pauses before the step until a control answers: true to carry the step out, false to end
  // the run. Gives true at once, without telling onPause, once finish was called. Gives false
  // when the gate is let go before it answers. One wait at a time.
  asio::awaitable<bool> wait(Uuid before);
  // Release the waiting run for one step, or end it; without a waiting run nothing happens.
  void step();
  void stop();
  // Release the waiting run and never pause again.
  void finish();

 private:
  struct Passkey {};

 public:
  StepGate(Passkey, asio::any_io_executor executor);

 private:
  // Runs change(*this) on the strand; the gate stays alive until it has run.
  template <class Change>
  void enqueue(Change change);
  void release(bool carryOn);

  std::optional<OneShotCompleter<bool>> waiting_;
  bool runToEnd_ = false;
  PauseCallback onPause_;
};

}  // namespace brindlet
