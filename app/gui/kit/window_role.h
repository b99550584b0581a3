#pragma once
// How a window that is a plain widget meets assistive technology: as a frame or a dialog, which
// a screen reader announces as a window, not as a nameless filler. Asked with each class name up
// the object's hierarchy; the window classes declare no meta-object of their own.
#include <QAccessible>
#include <QAccessibleWidget>

namespace brindlet::Kit {

template <class Window, QAccessible::Role role>
QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<Window*>(object)) return new QAccessibleWidget(window, role);
  return nullptr;
}

// Called by the window's constructor: every window of that class takes that role.
template <class Window, QAccessible::Role role>
void exposeWindowAs() {
  static const bool installed = (QAccessible::installFactory(windowAccessible<Window, role>), true);
  (void)installed;
}

}  // namespace brindlet::Kit
