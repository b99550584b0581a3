// The step-through run holds its gate only weakly: the stepper owns it while the run goes on.
#include "core/application/topics/stepper.h"

#include <QPointer>

#include <asio/post.hpp>

#include "core/detached_task.h"

namespace brindlet {

Stepper::Stepper(asio::any_io_executor mainThread, std::shared_ptr<Engine> engine, EditorState& editor,
                 QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), engine_(std::move(engine)), editor_(editor) {}

void Stepper::setStepping(std::optional<Stepping> stepping) {
  stepping_ = std::move(stepping);
  Q_EMIT steppingChanged();
}

void Stepper::start(const Uuid& macroID) {
  // stepping_ stays set from here until ended, also while a step is carried out, which keeps it to
  // one run at a time.
  if (stepping_) return;
  auto gate = StepGate::make(main_);
  // This share keeps the gate alive during the run, and the controls reach the run through it.
  gate_ = gate;
  setStepping(Stepping{macroID, std::nullopt});
  // Becomes null when the stepper is destroyed, so a late pause or the run's end finds no stepper
  // and does nothing.
  QPointer<Stepper> self(this);
  gate->setOnPause([main = main_, self](const Uuid& stepID) {
    // The gate may tell of a pause from the engine's side; posting brings it to the main thread,
    // where the stepper is looked up and changed.
    asio::post(main, [self, stepID] {
      if (Stepper* stepper = self.data()) stepper->pausedBefore(stepID);
    });
  });
  startDetached(main_, "step through the macro",
                [](QPointer<Stepper> self, std::shared_ptr<Engine> engine, std::shared_ptr<StepGate> gate,
                   Uuid macroID) -> asio::awaitable<void> {
                  // The options are given the gate before the next line drops the coroutine's own
                  // share.
                  RunOptions options(false, gate, {}, std::nullopt);
                  gate.reset();  // the run holds the gate only weakly; the stepper owns it while it runs
                  Value::Dict noInputs;
                  co_await engine->runManually(macroID, std::move(noInputs), std::move(options));
                  if (Stepper* stepper = self.data()) stepper->ended();
                }(self, engine_, std::move(gate), macroID));
}

void Stepper::pausedBefore(const Uuid& stepID) {
  // A pause that arrives after the run ended must not bring stepping_ back.
  if (stepping_) setStepping(Stepping{stepping_->macroID, stepID});
  editor_.expand({stepID});
}

void Stepper::ended() {
  // With the gate gone, next, finish and stop do nothing until another start.
  gate_.reset();
  setStepping(std::nullopt);
}

void Stepper::next() {
  if (gate_) gate_->step();
}

void Stepper::finish() {
  // No step is waited before any more, but the macro stays set until the run has ended.
  if (stepping_) setStepping(Stepping{stepping_->macroID, std::nullopt});
  if (gate_) gate_->finish();
}

void Stepper::stop() {
  if (gate_) gate_->stop();
}

void Stepper::macroStopped(const Uuid& macroID) {
  // A run of another macro is left alone.
  if (stepping_ && stepping_->macroID == macroID && gate_) gate_->stop();
}

}  // namespace brindlet
