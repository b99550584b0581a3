#pragma once
// The extras' scenes of `snapshot`.
#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot::ExtrasScenes {

// "gallery": the New Macro gallery, as the main window opens it.
Scene gallery();
// "palette": the quick-run palette over five macros.
Scene palette();

}  // namespace brindlet::Snapshot::ExtrasScenes
