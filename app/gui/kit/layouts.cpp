/*
 * Makes box layouts without margins and empties existing ones recursively, leaving the emptied
 * outer layout itself in place for a refill.
 */
#include "gui/kit/layouts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace brindlet::Kit {

namespace {

template <typename Layout>
Layout* withoutMargins(QWidget* parent, int spacing) {
  auto* layout = new Layout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

void emptyLayout(QLayout& layout, bool later) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    if (QLayout* inner = item->layout()) emptyLayout(*inner, later);
    if (QWidget* widget = item->widget()) {
      if (later) {
        widget->deleteLater();
      } else {
        delete widget;
      }
    }
    // takeAt handed the item over to this loop. For a nested layout the item is the layout itself,
    // so its contents are emptied above before it is freed here.
    delete item;
  }
}

}  // namespace

QVBoxLayout* column(QWidget* parent, int spacing) { return withoutMargins<QVBoxLayout>(parent, spacing); }

QHBoxLayout* row(QWidget* parent, int spacing) { return withoutMargins<QHBoxLayout>(parent, spacing); }

void clear(QLayout& layout) { emptyLayout(layout, false); }

void clearLater(QLayout& layout) { emptyLayout(layout, true); }

}  // namespace brindlet::Kit
