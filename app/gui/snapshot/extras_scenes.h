#pragma once
// The snapshot scenes of the gallery and the quick-run palette.
#include <vector>

#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot {

std::vector<Scene> extrasScenes();

}  // namespace brindlet::Snapshot
