#pragma once
// The snapshot scenes of the macro editor: "editor" (a template or an exchange file), "post"
// and "test-values".
#include <vector>

#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot {

std::vector<Scene> editorScenes();

}  // namespace brindlet::Snapshot
