#pragma once
// One macro offered for import and waiting for the person's decision: from a shared file or an
// agent's proposal.
#include <optional>
#include <string>

#include "base/uuid.h"
#include "model/macro.h"

namespace brindlet {

struct PendingImport {
  Uuid id{};  // the offer's own, new for every offer
  Macro macro{};
  std::string source{};             // the file's name, or the agent that proposed it
  std::optional<Macro> replaces{};  // the macro it would change
  std::optional<std::string> proposalID{};
  bool fromAgent = false;
  friend bool operator==(const PendingImport&, const PendingImport&) = default;
};

}  // namespace brindlet
