/*
 * Fills a button's menu from a callback each time it is about to show, dropping the previous items
 * first. A click opens the menu below the button, and choosing an item passes its value to the
 * owner's callback.
 */
#include "gui/fields/value_menu.h"

#include "gui/kit/menu_text.h"

namespace brindlet {

ValueMenu::ValueMenu(std::function<std::vector<KnownValueMenus::Item>()> items,
                     std::function<void(const std::optional<std::string>&)> picked, QWidget* parent)
    : QToolButton(parent), items_(std::move(items)), picked_(std::move(picked)) {
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setPopupMode(QToolButton::DelayedPopup);
  menu_ = new QMenu(this);
  connect(menu_, &QMenu::aboutToShow, this, &ValueMenu::fill);
  connect(this, &QToolButton::clicked, this, &ValueMenu::open);
}

void ValueMenu::open() { menu_->popup(mapToGlobal(rect().bottomLeft())); }

void ValueMenu::fill() {
  menu_->clear();
  for (const KnownValueMenus::Item& item : items_()) {
    // A divider asked for before the first item is left out, so the menu doesn't start with a
    // line.
    if (item.dividerBefore && !menu_->isEmpty()) menu_->addSeparator();
    QAction* action = menu_->addAction(Kit::menuText(item.text));
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    connect(action, &QAction::triggered, this, [this, value = item.value] { picked_(value); });
  }
}

}  // namespace brindlet
