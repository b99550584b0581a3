/*
 * Opens a sound server session through the sound module, or gives null.
 */
#include "desktop/pulse_session.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<PulseSession> openPulseSession() {
  return openFromSoundModule<PulseSession>("brindlet_pulse_session");
}

}  // namespace brindlet
