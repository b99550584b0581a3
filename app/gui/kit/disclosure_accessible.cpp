/*
 * Reports a header's open state and turns actions into flip, both supplied by the subclass;
 * announceOpening separately sends the change event.
 */
#include "gui/kit/disclosure_accessible.h"

#include <QWidget>

namespace brindlet {

DisclosureAccessible::DisclosureAccessible(QWidget* header) : QAccessibleWidget(header, QAccessible::Button) {
  addControllingSignal(QStringLiteral("destroyed()"));
}

QAccessible::State DisclosureAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.expandable = true;
  state.expanded = isOpen();
  state.collapsed = !isOpen();
  return state;
}

QStringList DisclosureAccessible::actionNames() const { return {pressAction(), toggleAction()}; }

void DisclosureAccessible::doAction(const QString& name) {
  if (name == pressAction() || name == toggleAction()) flip();
}

void announceOpening(QWidget* header) {
  if (!QAccessible::isActive()) return;
  // In a change event the set bits name which states changed, not their new values, so both are
  // set whichever way the header went.
  QAccessible::State changed;
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent state(header, changed);
  QAccessible::updateAccessibility(&state);
}

}  // namespace brindlet
