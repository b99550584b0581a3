#pragma once
// The snapshot scene "sidebar": the main window over six sample macros in three sections.
#include "gui/snapshot/snapshot.h"

namespace brindlet::Scenes {

Snapshot::Scene sidebar();

}  // namespace brindlet::Scenes
