#pragma once
// The main window's scenes of `snapshot`: the window itself and the review of an offered macro.
#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot::MainWindowScenes {

// "sidebar": the main window over six sample macros in three sections, the pinned one selected
// and shown in the editor.
Scene sidebar();
// "import": a shared file's macro offered for review, or an agent's from the file given.
Scene importOffer();
// "change": an agent's change to a macro the person has.
Scene change();

}  // namespace brindlet::Snapshot::MainWindowScenes
