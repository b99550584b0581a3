#pragma once
// The settings pages' scenes of `snapshot`: "accounts", "add-account", "plugins" (with "open",
// every card open) and "permissions", each over a preview application object of its own.
#include <vector>

#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot {

std::vector<Scene> integrationScenes();

}  // namespace brindlet::Snapshot
