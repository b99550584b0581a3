#pragma once
// The catalogue entries that act on the computer or ask about it: apps, links, files, pictures,
// notifications and dialogs, the clipboard, speech and sounds, volume, music, appearance,
// sleep, keeping awake, calendar events, other apps' menus, buttons, keys and windows, and eight
// conditions about the computer's state.
// Their operations use the services they are built with; the lists are made afresh on every
// call and never change afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "actions/system_services.h"
#include "catalogue/definition.h"
#include "catalogue/registry.h"

namespace brindlet::SystemItems {

// The 20 system actions, in catalogue order.
std::vector<ActionDefinition> actions(std::shared_ptr<const SystemServices> services);
// The 8 system conditions, in catalogue order.
std::vector<ConditionDefinition> conditions(std::shared_ptr<const SystemServices> services);

// The built-in catalogue, then the system actions, the calendar actions, the actions that
// control other apps and the system conditions. Callers own the value and may register more into it.
Registry withSystem(std::shared_ptr<const SystemServices> services);

// The action that withSystem's catalogue holds for the type, found without building the rest of
// the catalogue; nothing when it holds none. The services are asked for only when the type isn't
// a built-in action, which needs none of the desktop's.
using ServicesSource = std::function<std::shared_ptr<const SystemServices>()>;
std::optional<ActionDefinition> action(std::string_view type, const ServicesSource& services);

}  // namespace brindlet::SystemItems
