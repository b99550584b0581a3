#include "gui/kit/layouts.h"

#include <QLayout>
#include <QWidget>

namespace brindlet::Kit {

namespace {

void empty(QLayout& layout, bool later) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    if (QLayout* inner = item->layout()) empty(*inner, later);
    if (QWidget* widget = item->widget()) {
      if (later) {
        widget->deleteLater();
      } else {
        delete widget;
      }
    }
    delete item;
  }
}

}  // namespace

void clear(QLayout& layout) { empty(layout, false); }

void clearLater(QLayout& layout) { empty(layout, true); }

}  // namespace brindlet::Kit
