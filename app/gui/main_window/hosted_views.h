#pragma once
// What only the application has of the main window's surroundings: the settings window, which it
// opens on a page, and the update state (the running version, the update waiting, where the
// changes are listed and Restart to Update). Left empty, nothing opens and no update is offered.
#include <functional>
#include <string>

#include "gui/extras/update_view.h"

namespace brindlet {

struct HostedViews {
  // Opens the settings window on its page ("general", "accounts", "plugins", "permissions").
  std::function<void(const std::string& tab)> openSettings{};
  // The update sheet's content; none waits unless updates are faked, since packages update the
  // program.
  UpdateView::Setup update{};
};

}  // namespace brindlet
