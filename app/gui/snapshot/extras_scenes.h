#pragma once
// The extras' scenes of `snapshot`.
#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot::ExtrasScenes {

// "gallery": the New Macro gallery, as the main window opens it.
Scene gallery();
// "palette": the quick-run palette over five macros.
Scene palette();
// "guide-14pt": the first-run guide's first page, as the editor window opens it, at a desktop's
// font of 14 points.
Scene guideLarge();
// "guide-held-10pt", "guide-held-14pt": its shortcut page with Ctrl+Alt+T recorded while the
// desktop or another app holds it, at 10 and 14 points.
Scene guideHeld();
Scene guideHeldLarge();

}  // namespace brindlet::Snapshot::ExtrasScenes
