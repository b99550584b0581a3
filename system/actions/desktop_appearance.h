#pragma once
// Set Appearance: light or dark, in the settings of the desktop this session runs (GNOME's colour
// scheme, KDE Plasma's colour scheme, XFCE's GTK theme). On KDE Plasma and XFCE the person's own
// scheme or theme is remembered when it switches away from it and given back when it switches
// back (theme_switch.h). Any other desktop fails with a sentence, since nothing there would read
// what was written.
#include <asio/awaitable.hpp>

#include "actions/system_groups.h"
#include "catalogue/definition.h"

namespace brindlet::SystemItems {

asio::awaitable<Value::Dict> setAppearance(SharedServices services, Params params, ActionContext context);

}  // namespace brindlet::SystemItems
