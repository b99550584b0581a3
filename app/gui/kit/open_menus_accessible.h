#pragma once
// Qt leaves popups out of the application's windows to assistive technology, so a menu that a
// view pops up over itself is found nowhere while it is open. A widget marked here holds its
// open menus (its own QMenu children while they show) as its last children there, so a screen
// reader walking down from the window reaches them (a menu still names the application as its
// parent, as Qt's own menus do).
class QWidget;

namespace brindlet::Kit {

// Called once from the widget's constructor, before assistive technology first asks about it.
void holdOpenMenus(QWidget& widget);

}  // namespace brindlet::Kit
