/*
 * Holds a run before a step until a control answers. Each control posts a change to the strand,
 * and wait posts its question there too, so the state needs no lock. The question leaves a
 * completer in waiting_, and release takes it out and answers it.
 */
#include "run/step_gate.h"

#include <asio/post.hpp>

namespace brindlet {

std::shared_ptr<StepGate> StepGate::make(asio::any_io_executor executor) {
  return std::make_shared<StepGate>(Passkey{}, std::move(executor));
}

StepGate::StepGate(Passkey, asio::any_io_executor executor) : SerialService(std::move(executor)) {}

void StepGate::setOnPause(PauseCallback callback) {
  enqueue([callback = std::move(callback)](StepGate& gate) mutable { gate.onPause_ = std::move(callback); });
}

void StepGate::step() {
  enqueue([](StepGate& gate) { gate.release(true); });
}

void StepGate::stop() {
  enqueue([](StepGate& gate) { gate.release(false); });
}

void StepGate::finish() {
  enqueue([](StepGate& gate) {
    gate.runToEnd_ = true;
    gate.release(true);
  });
}

// The waiting run holds no reference to the gate: only the gate holds the answer's completer,
// and letting the gate go drops it, which answers false.
asio::awaitable<bool> StepGate::wait(Uuid before) {
  OneShot<bool> answer = makeOneShot<bool>(false);
  asio::post(strand(), [weakGate = weak_from_this(), before, completer = std::move(answer.completer)]() mutable {
    std::shared_ptr<StepGate> gate = weakGate.lock();
    if (!gate) return;
    gate->assertOnStrand();
    if (gate->runToEnd_) {
      completer.complete(true);
      return;
    }
    // A control called from inside the callback is only posted, so it runs after waiting_ is
    // filled below and still finds the run.
    if (gate->onPause_) gate->onPause_(before);
    gate->waiting_.emplace(std::move(completer));
  });
  return std::move(answer.value);
}

template <class Change>
void StepGate::enqueue(Change change) {
  asio::post(strand(), [gate = shared_from_this(), change = std::move(change)]() mutable { change(*gate); });
}

void StepGate::release(bool carryOn) {
  assertOnStrand();
  if (!waiting_) return;
  // Moved out and cleared before it completes, so each wait is answered once.
  OneShotCompleter<bool> completer = std::move(*waiting_);
  waiting_.reset();
  completer.complete(carryOn);
}

}  // namespace brindlet
