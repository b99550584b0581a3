/*
 * Lends the callbacks to the sound module's entry by a pointer that is valid only during the call.
 */
#include "desktop/pulse_watch.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<PulseWatch> watchPulse(PulseWatch::Calls calls) {
  return openFromSoundModule<PulseWatch>("brindlet_pulse_watch", &calls);
}

}  // namespace brindlet
