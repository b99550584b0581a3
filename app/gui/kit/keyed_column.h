#pragma once
// A column of child views, one per key, kept in the order of the keys it is given: views of keys
// it already shows are moved, never rebuilt (one may hold the focus), new keys get a new view,
// and the views of keys that are gone are removed. Tab goes through the views in their order, after
// what comes before them in the column and before what follows: a view made later would
// otherwise be reached last of all in the window.
#include <QVBoxLayout>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "gui/kit/tab_order.h"

namespace brindlet {

template <class Key>
class KeyedColumn final {
 public:
  explicit KeyedColumn(QVBoxLayout& layout, int firstIndex = 0) : layout_(layout), first_(firstIndex) {}

  // Shows one view per key, in order; `make` builds the view of a new key.
  void reconcile(const std::vector<Key>& keys, const std::function<QWidget*(const Key&)>& make) {
    if (keys == shown_) return;  // every view is in its place already
    shown_ = keys;
    const std::set<Key> wanted(keys.begin(), keys.end());
    for (auto it = views_.begin(); it != views_.end();) {
      if (wanted.contains(it->first)) {
        ++it;
        continue;
      }
      layout_.removeWidget(it->second);
      it->second->hide();
      it->second->deleteLater();
      it = views_.erase(it);
    }
    QWidget* after = tabStart();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int place = first_ + static_cast<int>(i);
      const auto found = views_.find(keys[i]);
      QWidget* view = nullptr;
      if (found == views_.end()) {
        view = make(keys[i]);
        views_.emplace(keys[i], view);
        layout_.insertWidget(place, view);
      } else if (QLayoutItem* item = layout_.itemAt(place); item == nullptr || item->widget() != found->second) {
        view = found->second;
        layout_.removeWidget(view);
        layout_.insertWidget(place, view);
      }
      after = view != nullptr ? Kit::chainAfter(after, *view) : lastTabStop(*views_.at(keys[i]), after);
    }
  }

  QWidget* view(const Key& key) const {
    const auto found = views_.find(key);
    return found == views_.end() ? nullptr : found->second;
  }
  const std::map<Key, QWidget*>& views() const { return views_; }

 private:
  // What Tab reaches just before the views: the last widget taking the focus before the first
  // widget that follows them in the column (the views are its items from first_ on), else before
  // the column's own widget. Qt orders no Tab after a widget that never takes the focus.
  QWidget* tabStart() const {
    QWidget* next = layout_.parentWidget();
    for (int index = first_ + static_cast<int>(views_.size()); index < layout_.count(); ++index) {
      if (QWidget* widget = firstWidget(layout_.itemAt(index))) {
        next = widget;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    for (QWidget* before = next->previousInFocusChain(); before != next; before = before->previousInFocusChain()) {
      if (before->focusPolicy() != Qt::NoFocus) return before;
    }
    return nullptr;
  }
  static QWidget* firstWidget(QLayoutItem* item) {
    if (item == nullptr) return nullptr;
    if (QWidget* widget = item->widget()) return widget;
    if (QLayout* inner = item->layout()) {
      for (int index = 0; index < inner->count(); ++index) {
        if (QWidget* widget = firstWidget(inner->itemAt(index))) return widget;
      }
    }
    return nullptr;
  }
  // The last of the view's stops, or `otherwise` when it has none.
  static QWidget* lastTabStop(QWidget& view, QWidget* otherwise) {
    const std::vector<QWidget*> stops = Kit::tabStops(view);
    return stops.empty() ? otherwise : stops.back();
  }

  QVBoxLayout& layout_;
  int first_;
  std::map<Key, QWidget*> views_;
  std::vector<Key> shown_;  // the keys of the last reconcile, in order
};

}  // namespace brindlet
