/*
 * Derives Tab order from layouts by walking a widget tree depth first, then rewrites Qt's focus
 * chain to match. One walk serves two uses: tabStops() collects every stop, and lastStopBefore()
 * ends the walk at a given widget to learn what precedes it. placeInTabOrder() finds that
 * preceding stop by climbing through the parents, and chainAfter() links the view's stops behind
 * it. A visitor's false return passes up through all levels and ends the whole walk.
 */
#include "gui/kit/tab_order.h"

#include <QGridLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

namespace brindlet::Kit {

namespace {

// Told each widget in Tab's order; returns false to stop the walk.
using Visit = std::function<bool(QWidget&)>;

bool walkWidget(QWidget& widget, const Visit& visit);

// A grid may be filled in any order, so its items are sorted by cell: items added at (1,0), (0,1),
// (0,0) come out in reverse. In other layouts each item gets row 0 and its own index as column,
// which keeps the order of adding.
std::vector<QLayoutItem*> inPlaceOrder(QLayout& layout) {
  std::vector<std::tuple<int, int, QLayoutItem*>> placed;
  auto* grid = qobject_cast<QGridLayout*>(&layout);
  for (int index = 0; index < layout.count(); ++index) {
    int row = 0;
    int column = index;
    if (grid != nullptr) {
      int rows = 0;
      int columns = 0;
      grid->getItemPosition(index, &row, &column, &rows, &columns);
    }
    placed.emplace_back(row, column, layout.itemAt(index));
  }
  // Stable, so items that start in the same cell keep the order they were added in.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<QLayoutItem*> items;
  for (const auto& entry : placed) items.push_back(std::get<2>(entry));
  return items;
}

bool walkLayout(QLayout& layout, std::set<QWidget*>& placed, const Visit& visit) {
  for (QLayoutItem* item : inPlaceOrder(layout)) {
    if (QWidget* widget = item->widget()) {
      // Nested layouts share this set, because their widgets are children of the same parent
      // widget; walkWidget() uses it to avoid visiting them twice. Spacers are neither widget nor
      // layout and are passed over.
      placed.insert(widget);
      if (!walkWidget(*widget, visit)) return false;
    } else if (QLayout* inner = item->layout()) {
      if (!walkLayout(*inner, placed, visit)) return false;
    }
  }
  return true;
}

bool walkWidget(QWidget& widget, const Visit& visit) {
  if (!visit(widget)) return false;
  std::set<QWidget*> placed;
  if (QLayout* layout = widget.layout(); layout != nullptr && !walkLayout(*layout, placed, visit)) return false;
  for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Child windows such as dialogs are skipped, as they have a focus chain of their own.
    if (child->isWindow() || placed.contains(child)) continue;
    if (!walkWidget(*child, visit)) return false;
  }
  return true;
}

// A widget with a focus proxy is no stop itself, since its focus goes to the proxy.
bool stopsAt(const QWidget& widget, const QWidget* window) {
  return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.focusProxy() == nullptr && widget.window() == window;
}

// The last stop of `outer` laid out before `inner`, one of its widgets; null when there is none.
QWidget* lastStopBefore(QWidget& outer, const QWidget& inner) {
  QWidget* last = nullptr;
  const QWidget* window = outer.window();
  walkWidget(outer, [&](QWidget& widget) {
    // Stops before `inner` is counted, so `last` holds the nearest stop ahead of it. That may be
    // `outer` itself, which the walk visits first.
    if (&widget == &inner) return false;
    if (stopsAt(widget, window)) last = &widget;
    return true;
  });
  return last;
}

}  // namespace

std::vector<QWidget*> tabStops(QWidget& view) {
  std::vector<QWidget*> stops;
  const QWidget* window = view.window();
  walkWidget(view, [&](QWidget& widget) {
    if (stopsAt(widget, window)) stops.push_back(&widget);
    return true;
  });
  return stops;
}

// Links neighbours in pairs: for A followed by stops B and C it sets A to B, then B to C. With a
// null `after`, the first stop only starts the chain. Qt requires both widgets of a pair to be in
// the same window.
QWidget* chainAfter(QWidget* after, QWidget& view) {
  for (QWidget* stop : tabStops(view)) {
    if (after != nullptr && after != stop) QWidget::setTabOrder(after, stop);
    after = stop;
  }
  return after;
}

void placeInTabOrder(QWidget& view) {
  // Each round looks one parent further out, so the nearest preceding stop is used. If none is
  // found up to the window, the order stays as it was.
  for (QWidget* inner = &view; !inner->isWindow() && inner->parentWidget() != nullptr; inner = inner->parentWidget()) {
    if (QWidget* before = lastStopBefore(*inner->parentWidget(), *inner)) {
      chainAfter(before, view);
      return;
    }
  }
}

}  // namespace brindlet::Kit
