#pragma once
// The two halves of the built-in trigger list after the payment trigger, as triggers.cpp puts
// the list together.
#include <vector>

#include "catalogue/definition.h"

namespace brindlet::Builtins {

// Keyboard shortcut, clock, app, Wi-Fi, power, sleep and lock, files, drives, displays,
// battery, idle, network and appearance.
std::vector<TriggerDefinition> systemTriggers();
// Typed text, front window, camera and microphone, sound output, screenshots, places, mail,
// calendar, named timers, other macros, distributed notifications and start-up.
std::vector<TriggerDefinition> activityTriggers();

}  // namespace brindlet::Builtins
