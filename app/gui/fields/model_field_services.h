#pragma once
// The editors' services that the application object and the system give directly: its macros
// (listed with their icons), its payment accounts, the devices present now, a sound's preview,
// where the computer is, and the file chooser. The app field comes from its owner.
#include "core/app_model.h"
#include "gui/fields/field_services.h"

namespace brindlet {

// Reads the object while it lives (held by QPointer): nothing once it is gone.
FieldServices modelFieldServices(AppModel& model, FileChooser* files);

}  // namespace brindlet
