#pragma once
// The views the main window shows but doesn't draw itself: the macro editor and its inspector,
// the activity and global variables views, the five sheets, and the settings window. Each is
// made by a factory the application hands in; where none is given the window shows a plain
// placeholder (or, for a sheet, nothing).
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/pending_import.h"

namespace brindlet {

class AppModel;

struct HostedViews {
  using MacroView = std::function<QWidget*(AppModel&, const Uuid& macroID, QWidget* parent)>;
  using View = std::function<QWidget*(AppModel&, QWidget* parent)>;
  // A sheet: a dialog the window opens window-modal; closing it clears what showed it.
  using Sheet = std::function<QDialog*(AppModel&, QWidget* window)>;

  MacroView editor{};
  MacroView inspector{};
  View activity{};
  View variables{};
  Sheet newMacro{};
  Sheet onboarding{};
  std::function<QDialog*(AppModel&, const PendingImport&, QWidget* window)> importReview{};
  Sheet feedback{};
  Sheet update{};
  // Opens the settings window on its page ("general", "accounts", "plugins", "permissions").
  std::function<void(const std::string& tab)> openSettings{};
  // The version of the update waiting to be installed, which the sidebar offers; none here
  // unless updates are faked, since packages update the program.
  std::optional<std::string> readyUpdate{};
};

}  // namespace brindlet
