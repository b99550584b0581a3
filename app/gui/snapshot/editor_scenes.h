#pragma once
// The macro editor's scenes of `snapshot`, each drawn with the views' services of a preview, as
// the main window composes the editor.
#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot::EditorScenes {

// "editor": a template's macro or an exchange file's, with "open" every card open and "tall" a
// longer page.
Scene editor();
// "post": a Compose Post step for the channel given ("x" without one).
Scene post();
// "test-values": the test values sheet of the meeting template.
Scene testValues();

}  // namespace brindlet::Snapshot::EditorScenes
