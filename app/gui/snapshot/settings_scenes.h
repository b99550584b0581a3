#pragma once
// The settings pages' scenes of `snapshot`, each over a preview application object of its own.
#include "gui/snapshot/snapshot.h"

namespace brindlet::Snapshot::SettingsScenes {

// "accounts": the payment accounts page with the sample accounts.
Scene accounts();
// "add-account": the sheet that connects a payment account.
Scene addAccount();
// "plugins": the plugins page with the sample plugins; with "open", every card open.
Scene plugins();
// "permissions": the permissions page over three sample macros.
Scene permissions();

}  // namespace brindlet::Snapshot::SettingsScenes
