#include "gui/kit/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace brindlet::Kit {

namespace {

class ScrollAreaAccessible final : public QAccessibleWidget {
 public:
  explicit ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

  bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport() != nullptr; }
  int childCount() const override { return static_cast<int>(present().size()); }
  QAccessibleInterface* child(int index) const override {
    const QWidgetList children = present();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    auto* widget = child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
    return widget != nullptr ? static_cast<int>(present().indexOf(widget)) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!area()->isVisible()) return nullptr;
    for (QWidget* child : present()) {
      if (QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).contains(x, y)) {
        return QAccessible::queryAccessibleInterface(child);
      }
    }
    return nullptr;
  }

 private:
  QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(widget()); }

  // The viewport, each bar's box while its bar shows, and the corner widget while it shows.
  QWidgetList present() const {
    QWidgetList children;
    if (QWidget* viewport = area()->viewport()) children.append(viewport);
    for (const QScrollBar* bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
      if (bar != nullptr && bar->isVisible() && bar->parentWidget() != nullptr) children.append(bar->parentWidget());
    }
    if (QWidget* corner = area()->cornerWidget(); corner != nullptr && corner->isVisible()) children.append(corner);
    return children;
  }
};

// Asked with each class name up the object's hierarchy. Qt describes the scroll areas with
// children of their own (lists, tables, text fields) under their own class names, before it
// comes to these two, which it describes alike.
QAccessibleInterface* scrollAreaAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea")) return nullptr;
  auto* area = qobject_cast<QAbstractScrollArea*>(object);
  return area != nullptr ? new ScrollAreaAccessible(area) : nullptr;
}

}  // namespace

void describeScrollAreas() {
  static const bool installed = (QAccessible::installFactory(scrollAreaAccessible), true);
  (void)installed;
}

}  // namespace brindlet::Kit
