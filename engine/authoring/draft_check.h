#pragma once
// The check of a draft macro an agent wrote: the problems it must fix, each tied to the place
// it concerns, and the notes worth knowing, as sentences addressed to the agent. First the
// draft's loose JSON (shape, keys, types, step names, settings), then the macro it decodes to
// (references, safety review, what the person will be shown). Changes nothing, and throws
// nothing but CancelledError, as soon as it can once its cancellation is cancelled.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "async/cancellation.h"
#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet::Authoring {

struct Problem {
  std::string place;
  std::string message;

  // "<place>: <message>"
  std::string line() const { return place + ": " + message; }
  friend bool operator==(const Problem&, const Problem&) = default;
};

struct Report {
  std::vector<Problem> problems;    // in the order found, each once
  std::vector<std::string> notes;   // in the order found
  std::optional<Macro> macro;       // the decoded draft, when it could be read

  // The report for the agent; ends with a line break.
  std::string text() const;
};

// Whether an app with the given id is installed here.
using AppInstalled = std::function<bool(std::string_view id)>;

// Without macroIDs (upper-case id texts of the person's macros) deleted run targets are not
// checked; without appInstalled apps are not looked up; without agentScripts (whether agents
// may propose scripts) the safety review is skipped.
Report check(std::string_view draft, const Registry& registry,
             const std::optional<std::set<std::string>>& macroIDs, const AppInstalled& appInstalled,
             std::optional<bool> agentScripts, const CancellationToken& cancellation = {});
// The same for a draft already read from its JSON (an object, or whatever the text held).
Report checkDocument(const Value& document, const Registry& registry,
                     const std::optional<std::set<std::string>>& macroIDs, const AppInstalled& appInstalled,
                     std::optional<bool> agentScripts, const CancellationToken& cancellation = {});

}  // namespace brindlet::Authoring
