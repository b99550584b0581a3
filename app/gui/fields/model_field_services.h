#pragma once
// The editors' services that the application object and the system give directly: its macros
// (listed with their icons), its payment accounts, the devices present now, and the file
// chooser. A sound's preview, the location lookup and the app field come from their owners.
#include "core/app_model.h"
#include "gui/fields/field_services.h"

namespace brindlet {

// Reads the object while it lives (held by QPointer): nothing once it is gone.
FieldServices modelFieldServices(AppModel& model, FileChooser* files);

}  // namespace brindlet
