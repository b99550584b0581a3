#pragma once
// The report an agent reads after rehearsing a draft macro: what each step reached in the dry
// run did and produced, and whether the macro would run to the end. Runs nothing itself.
#include <string>

#include "model/macro.h"
#include "model/run_record.h"

namespace brindlet::Authoring {

// Ends with a line break.
std::string rehearsal(const RunRecord& record, const Macro& macro);

}  // namespace brindlet::Authoring
