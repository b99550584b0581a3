/*
 * A factory gives a widget marked with a property an accessible interface that lists its visible
 * direct QMenu children after its ordinary children. The menus are looked up anew at each
 * question, so the answers change as menus open and close.
 */
#include "gui/kit/open_menus_accessible.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace brindlet::Kit {

namespace {

constexpr const char* holdsMenus = "brindletHoldsOpenMenus";

class OpenMenusAccessible final : public QAccessibleWidget {
 public:
  explicit OpenMenusAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(menus().size()); }
  // With 3 ordinary children and 2 open menus, childCount is 5: indexes 0 to 2 go to the base
  // class, 3 and 4 are the menus, and 5 gives null.
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    if (index < own) return QAccessibleWidget::child(index);
    const QList<QMenu*> open = menus();
    return index - own < open.size() ? QAccessible::queryAccessibleInterface(open[index - own]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr) {
      const qsizetype menu = menus().indexOf(qobject_cast<QMenu*>(child->object()));
      if (menu >= 0) return QAccessibleWidget::childCount() + static_cast<int>(menu);
    }
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  QList<QMenu*> menus() const {
    QList<QMenu*> open;
    for (QMenu* menu : widget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
      if (menu->isVisible()) open.append(menu);
    }
    return open;
  }
};

// Asked with each class name up the object's hierarchy.
QAccessibleInterface* openMenusAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Null leaves the object to Qt's other factories.
  if (widget == nullptr || !widget->property(holdsMenus).toBool()) return nullptr;
  return new OpenMenusAccessible(widget);
}

}  // namespace

void holdOpenMenus(QWidget& widget) {
  // The static's initializer runs once, so marking several widgets installs one factory.
  static const bool installed = (QAccessible::installFactory(openMenusAccessible), true);
  (void)installed;
  widget.setProperty(holdsMenus, true);
}

}  // namespace brindlet::Kit
