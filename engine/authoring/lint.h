#pragma once
// The static checks of one macro against the catalogue: unknown types, required settings left
// empty, {{references}} to values that won't exist at that point of a run, reserved names, and
// steps that run macros that have been deleted. Runs nothing and reads no file.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "authoring/reference_memory.h"
#include "base/uuid.h"
#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet::Lint {

// The names of the values every macro gets; no step or variable may take one.
const std::set<std::string>& reservedNames();

// The warnings of each trigger, condition and step, by its id, in the order found and each
// once; an item without warnings has no entry. Without macroIDs (upper-case id texts of every
// macro that exists) steps that run other macros are not checked. Throws CancelledError once
// the cancellation is cancelled. With a memory (the one of this macro's last lint) only the
// texts that changed since are read for their references.
std::map<Uuid, std::vector<std::string>> issues(const Macro& macro, const Registry& registry,
                                                const std::optional<std::set<std::string>>& macroIDs,
                                                const CancellationToken& cancellation = {},
                                                ReferenceMemory* memory = nullptr);

}  // namespace brindlet::Lint
