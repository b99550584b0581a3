#pragma once
// The scenes of the review of an offered macro: "import" (a shared file's macro, or an agent's
// from the file given) and "change" (an agent's change to a macro the person has).
#include <vector>

#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot {

std::vector<Scene> reviewScenes();

}  // namespace brindlet::Snapshot
