#pragma once
// The safety review of macros that agents write: what deserves a second look (code, risky
// script signs, protected places, typing into a terminal, links that start other things, web
// requests beside private reads), and what an agent may not propose at all. Pure computation.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/cancellation.h"
#include "exchange/open_text.h"
#include "model/macro.h"

namespace brindlet {

class Registry;

}  // namespace brindlet

namespace brindlet::AgentSafety {

// The person's setting that lets agents propose steps that run code (absent reads as false).
inline constexpr std::string_view scriptsKey = "AgentsMayProposeScripts";

// The apps (identifiers in lower case) whose windows run what is typed into them.
const std::vector<std::string_view>& terminals();

// The protected places, in the order they are tried: the first whose fragment occurs wins.
std::vector<OffLimitsPlace> offLimits();
// The places whose files the computer runs or loads (launchers, programs on the PATH, what
// shells and sessions read when they start, scheduled jobs): a file written there is code.
// Those that are protected places (autostart, shell start-up files, the agents' settings,
// Brindlet's own files) are not listed again: writing there is refused whatever is allowed.
const std::vector<OffLimitsPlace>& codePlaces();

struct ScriptSign {
  std::string_view expression;  // ICU syntax, matched ignoring case
  std::string_view sign;
};
const std::vector<ScriptSign>& scriptSigns();

struct Concern {
  std::string stepName;
  std::string message;
  bool blocks = false;  // an agent may not propose the macro in this form
  Uuid stepID{};        // the step's own id (names need not be unique)

  std::string id() const { return stepName + message; }
  friend bool operator==(const Concern&, const Concern&) = default;
};

// Every finding, each once, in the order of the checks. The registry says which actions run
// code and which of their settings hold scripts, which settings name files, folders and links,
// which plugin actions run commands, and which actions read the person's data, type or send
// data out. Throws CancelledError once `cancellation` is cancelled.
std::vector<Concern> concerns(const Macro& macro, const Registry& registry, bool scriptsAllowed,
                              const CancellationToken& cancellation = {});
// Only the findings that refuse the macro.
std::vector<Concern> refusals(const Macro& macro, const Registry& registry, bool scriptsAllowed);
// Where a file step writes among the code places, if it does: its target with the references
// the macro fixes filled in, the others open.
std::optional<std::string> codePlaceWritten(const Step& step, const KnownVariables& variables);
// Whether the step is a plugin action whose manifest runs a command with the step's values in it.
bool runsPluginCommand(const Step& step, const Registry& registry);

// The names of the steps whose actions state that they run code (in the registry) into whose
// code, as their review row shows it (a script, a Shortcut's name), an input of the macro is
// written, which whoever runs the macro could fill with anything.
std::vector<std::string> inputsReachingCode(const Macro& macro, const Registry& registry);
// The description of the first protected place the text reaches.
std::optional<std::string> offLimitsReason(std::string_view text);
// The signs the script shows, each once, in table order.
std::vector<std::string> signs(std::string_view script);

}  // namespace brindlet::AgentSafety
