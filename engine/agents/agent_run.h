#pragma once
// The two messages of an agent run: the command line asks the running application to run a
// macro ("brindlet.agent.run") and the application answers how it went ("brindlet.agent.ran").
// Each travels as compact JSON text.
#include <optional>
#include <string>
#include <string_view>

#include "base/uuid.h"
#include "model/run_record.h"
#include "model/value.h"

namespace brindlet::AgentRun {

struct Request {
  std::string request;  // the asker's id for this request; the answer repeats it
  Uuid macro;
  Value::Dict inputs;

  // Nothing unless "request" and "macro" are texts (the second a UUID) and "inputs" an object;
  // other keys are passed over.
  static std::optional<Request> decode(std::string_view text);
  std::string encode() const;
  friend bool operator==(const Request&, const Request&) = default;
};

struct Answer {
  std::string request;
  std::optional<std::string> status;  // the run's status word; none when nothing ran
  std::optional<std::string> error;
  std::optional<std::string> returned;

  // The answer to `request` for the record of its run, or for no run at all.
  static Answer of(std::string request, const std::optional<RunRecord>& record);
  // Nothing unless "request" is a text and each other key is missing, null or a text.
  static std::optional<Answer> decode(std::string_view text);
  // Absent fields are left out.
  std::string encode() const;
  friend bool operator==(const Answer&, const Answer&) = default;
};

}  // namespace brindlet::AgentRun
