#pragma once
// A menu's entry found by its text, as the tests that click through the menus reach it.
#include <QAction>
#include <QMenu>

namespace brindlet::testing {

// The entry with exactly that text, or null.
inline QAction* menuEntry(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

}  // namespace brindlet::testing
