#pragma once
// What a screen reader does to a toggle button: its accessible Toggle action, which checks the
// button without clicking it.
#include <QAbstractButton>
#include <QAccessible>

namespace brindlet::testing {

inline void toggleAsAScreenReaderDoes(QAbstractButton& button) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
  accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace brindlet::testing
