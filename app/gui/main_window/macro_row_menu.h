#pragma once
// A macro row's context menu: Run, Duplicate, pin, Move to Folder, Snooze, Export…, Delete….
// Delete… and New Folder… ask the sidebar, which shows their dialogs.
#include <QMenu>

#include <functional>

#include "core/application/app_model.h"

namespace brindlet {

struct MacroRowMenuAsks {
  std::function<void(const Macro&)> confirmDelete{};
  std::function<void(const Uuid&)> nameNewFolder{};
};

// The menu for the macro as the row showed it, made when it opens (`now` decides "Wake Now").
QMenu* macroRowMenu(AppModel& model, const Macro& macro, Timestamp now, MacroRowMenuAsks asks, QWidget* parent);

}  // namespace brindlet
