#pragma once
// Stepping through a run: a run of a macro that waits before every step until the person steps
// on, finishes or stops it; one at a time in the application. Where it is has its own change
// signal, and the step it waits before is opened in the editor.
//
// It lives on the main thread, beside the application object that owns it; the run's gate
// tells it where the run waits from the engine's side.
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <memory>
#include <optional>

#include "base/uuid.h"
#include "core/application/topics/editor_state.h"
#include "run/engine.h"
#include "run/step_gate.h"

namespace brindlet {

class Stepper final : public QObject {
  Q_OBJECT

 public:
  // Where a step-through run is: before which step it waits; nothing while it carries out a
  // step and after Finish.
  struct Stepping {
    Uuid macroID;
    std::optional<Uuid> pausedBefore;
    friend bool operator==(const Stepping&, const Stepping&) = default;
  };

  Stepper(asio::any_io_executor mainThread, std::shared_ptr<Engine> engine, EditorState& editor,
          QObject* parent = nullptr);

  const std::optional<Stepping>& stepping() const { return stepping_; }
  // Starts the macro's step-through run, unless one runs already.
  void start(const Uuid& macroID);
  // The controls; without a run they do nothing.
  void next();
  void finish();
  void stop();
  // The macro's runs are being stopped: the one stepped through, when it is the macro's, ends
  // at its gate too (it may be carrying out a step or finishing rather than waiting there, where
  // only the engine can end it).
  void macroStopped(const Uuid& macroID);

 Q_SIGNALS:
  void steppingChanged();

 private:
  void setStepping(std::optional<Stepping> stepping);
  void pausedBefore(const Uuid& stepID);
  void ended();

  asio::any_io_executor main_;
  std::shared_ptr<Engine> engine_;
  EditorState& editor_;
  std::optional<Stepping> stepping_;
  std::shared_ptr<StepGate> gate_;
};

}  // namespace brindlet
