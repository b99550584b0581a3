#pragma once
// The first shown widget of a class (and of that object name, when one is given) among the
// application's windows and everything in them.
#include <QApplication>
#include <QWidget>

namespace brindlet::testing {

template <class T>
T* shownWidget(const QString& name = {}) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* itself = qobject_cast<T*>(window);
    if (itself != nullptr && itself->isVisible() && (name.isEmpty() || window->objectName() == name)) return itself;
    for (T* found : window->findChildren<T*>(name)) {
      if (found->isVisible()) return found;
    }
  }
  return nullptr;
}

}  // namespace brindlet::testing
