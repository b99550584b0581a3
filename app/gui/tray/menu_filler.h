#pragma once
// Turns the tray menu's description into the items of a QMenu.
#include <QMenu>

#include <functional>
#include <vector>

#include "gui/tray/tray_menu.h"

namespace brindlet::TrayMenu {

// Clears the menu (and the submenus it made before) and adds the items; choosing one calls
// `chosen` with it, `checked` the check item's new state.
void fill(QMenu& menu, const std::vector<Item>& items, const std::function<void(const Item&, bool checked)>& chosen);

}  // namespace brindlet::TrayMenu
