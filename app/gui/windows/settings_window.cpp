/*
 * Sets up an empty titled widget, a top-level window even with a parent.
 */
#include "gui/windows/settings_window.h"

namespace brindlet {

SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("settings"));
  setWindowTitle(QStringLiteral("Settings"));
}

}  // namespace brindlet
