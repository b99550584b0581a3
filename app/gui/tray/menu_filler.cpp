/*
 * Rebuilds a QMenu from a list of items, calling itself for each submenu, whose choices reach the
 * same `chosen`.
 */
#include "gui/tray/menu_filler.h"

#include <QAction>

#include "gui/kit/menu_text.h"

namespace brindlet::TrayMenu {

void fill(QMenu& menu, const std::vector<Item>& items, const std::function<void(const Item&, bool checked)>& chosen) {
  menu.clear();
  // clear deletes the menu's actions but not its child menus, which would pile up at each refill.
  for (QMenu* submenu : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) submenu->deleteLater();
  for (const Item& item : items) {
    const QString text = Kit::menuText(item.text);
    switch (item.kind) {
      case Item::Kind::separator:
        menu.addSeparator();
        break;
      case Item::Kind::text:
        menu.addAction(text)->setEnabled(false);
        break;
      case Item::Kind::submenu:
        fill(*menu.addMenu(text), item.children, chosen);
        break;
      case Item::Kind::button: {
        QAction* action = menu.addAction(text);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        // The item is copied, as the caller's list may be gone by the time it is chosen.
        QObject::connect(action, &QAction::triggered, &menu, [chosen, item](bool checked) { chosen(item, checked); });
        break;
      }
    }
  }
}

}  // namespace brindlet::TrayMenu
