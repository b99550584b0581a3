/*
 * Hands the items' ideal sizes to `FlowArrange::arrange` and uses the result as a size hint, as a
 * height for a width and as positions. Each goes through `arrangeItems`, so the height asked for
 * and the lines laid out agree for the same width. The layout owns its items until `takeAt` gives
 * one up.
 */
#include "gui/kit/flow_layout.h"

#include <QWidget>

#include <limits>

#include "core/editor/step_form_rules.h"

namespace brindlet {

namespace {

FlowArrange::Arranged arrangeItems(const std::vector<QLayoutItem*>& items, double width, int spacing) {
  std::vector<FlowArrange::Size> sizes;
  for (QLayoutItem* item : items) {
    const QSize ideal = item->sizeHint();
    sizes.push_back({static_cast<double>(ideal.width()), static_cast<double>(ideal.height())});
  }
  return FlowArrange::arrange(width, sizes, spacing);
}

}  // namespace

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

// Null past the end is how callers walking a QLayout know to stop.
QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

QSize FlowLayout::sizeHint() const {
  // An endless width gives no reason to wrap, so the hint is that of a single line.
  const auto arranged = arrangeItems(items_, std::numeric_limits<double>::infinity(), spacing_);
  return {static_cast<int>(arranged.size.width), static_cast<int>(arranged.size.height)};
}

// Items 40, 90 and 60 wide give a least width of 90, with the height that wrapping at 90 needs.
QSize FlowLayout::minimumSize() const {
  int widest = 0;
  for (QLayoutItem* item : items_) widest = std::max(widest, item->sizeHint().width());
  return {widest, heightForWidth(widest)};
}

int FlowLayout::heightForWidth(int width) const {
  return static_cast<int>(arrangeItems(items_, width, spacing_).size.height);
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const auto arranged = arrangeItems(items_, rect.width(), spacing_);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const QPoint at(rect.left() + static_cast<int>(arranged.points[i].x), rect.top() + static_cast<int>(arranged.points[i].y));
    items_[i]->setGeometry(QRect(at, items_[i]->sizeHint()));
  }
}

}  // namespace brindlet
