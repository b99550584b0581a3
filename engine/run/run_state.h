#pragma once
// The state of one run, shared by the operations that carry out its steps, and what a step
// tells the list that ran it. Belongs to the engine's own files.
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "async/cancellation.h"
#include "model/run_record.h"
#include "run/step_gate.h"
#include "model/step.h"
#include "model/value.h"
#include "text/text.h"

namespace brindlet {

// What a step, or a list of steps, tells the list that ran it.
enum class Flow {
  next,  // go on with the following step
  stop,  // a Stop & Return step ran: every enclosing list ends, up to the macro's own
};

// Thrown by a step list whose step failed without continuing on error. Names the innermost
// failing step; the run turns it into "“name” failed: message".
struct StepFailure : std::exception {
  StepFailure(std::string stepName, std::string message)
      : stepName(std::move(stepName)), message(std::move(message)) {}
  const char* what() const noexcept override { return message.c_str(); }

  std::string stepName;
  std::string message;
};

// Names as references reach them: capitals matter, canonically equivalent spellings are one name.
using Variables = std::map<std::string, Value, text::CanonicalLess>;

struct RunState {
  Variables locals;        // set by Set Variable steps
  Variables outputs;       // each step's outputs (a dictionary value) under the step's name
  Value trigger;           // the trigger values, a dictionary
  Value inputs;            // the macro's inputs, a dictionary
  int callDepth = 0;       // 0 unless a Run Macro step started the run
  std::string macroName;
  RunRecord record;        // grows a step log per carried-out step
  Value returnValue;       // what a Stop & Return step hands back
  RunOptions options;      // the gate is moved out into `gate` when the run starts
  std::optional<std::string> skippedNote;  // set by a step that was only described
  // A Set Global step ran since the run last waited for the globals' file: a step seen from
  // outside the run, and the run's end, wait for it first.
  bool globalsUnwritten = false;
  CancellationToken cancellation;          // the run's own
  // Step-through: the gate, held weakly so that letting it go ends the run.
  bool stepsThrough = false;
  std::weak_ptr<StepGate> gate;

  // Keeps a step's outputs under its name for the steps after it.
  void setOutputs(const Step& step, Value::Dict stepOutputs) {
    outputs.insert_or_assign(step.name, Value(std::move(stepOutputs)));
  }
};

}  // namespace brindlet
