#pragma once
// The two messages of an agent run: the command line asks the running application to run a
// macro ("brindlet.agent.run") and the application answers how it went ("brindlet.agent.ran").
// Each travels as compact JSON text. The application looks the macro up in the list it keeps, so
// the asker reads no macro file. An asker that no longer wants a run it asked for withdraws it
// with a `Stop` under the request's name: it names no macro, so a copy of the application that
// doesn't know it reads no request in it.
#include <optional>
#include <string>
#include <string_view>

#include "model/run_record.h"
#include "model/value.h"

namespace brindlet::AgentRun {

struct Request {
  std::string request;  // the asker's id for this request; the answer repeats it
  std::string macro;    // the macro's id (in either case), else its name (ignoring case)
  Value::Dict inputs;

  // Nothing unless "request" and "macro" are texts and "inputs" an object; other keys are
  // passed over.
  static std::optional<Request> decode(std::string_view text);
  std::string encode() const;
  friend bool operator==(const Request&, const Request&) = default;
};

// Withdraws the request of that id: its run leaves its macro's queue if it is still waiting there,
// or stops before its next step if it is going. The macro's other runs go on.
struct Stop {
  std::string request;

  // Nothing unless "request" is a text and "stop" is true.
  static std::optional<Stop> decode(std::string_view text);
  std::string encode() const;
  friend bool operator==(const Stop&, const Stop&) = default;
};

// Why the application asked its engine for no run: `refused` holds one of these.
inline constexpr std::string_view noSuchMacro = "noSuchMacro";
inline constexpr std::string_view notForAgents = "notForAgents";

struct Answer {
  std::string request;
  std::optional<std::string> status;  // the run's status word; none when nothing ran
  std::optional<std::string> error;
  std::optional<std::string> returned;
  std::optional<std::string> name;     // the macro's own name, when the application has it
  std::optional<std::string> refused;  // noSuchMacro or notForAgents

  // The answer to `request` about the named macro, for the record of its run or for no run.
  static Answer of(std::string request, std::string name, const std::optional<RunRecord>& record);
  // Nothing unless "request" is a text and each other key is missing, null or a text.
  static std::optional<Answer> decode(std::string_view text);
  // Absent fields are left out.
  std::string encode() const;
  friend bool operator==(const Answer&, const Answer&) = default;
};

}  // namespace brindlet::AgentRun
