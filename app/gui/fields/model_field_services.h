#pragma once
// The editors' services: the application object's macros (listed with their icons) and payment
// accounts, and from the views' services the devices present, a sound's preview, where the
// computer is, the file chooser and the app field over the apps.
#include "core/application/app_model.h"
#include "gui/fields/field_services.h"
#include "gui/fields/view_services.h"

namespace brindlet {

// Reads the object while it lives (held by QPointer): nothing once it is gone.
FieldServices modelFieldServices(AppModel& model, const ViewServices& services);

}  // namespace brindlet
