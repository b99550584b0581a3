#pragma once
// A column of child views, one per key, kept in the order of the keys it is given: views of keys
// it already shows are moved, never rebuilt (one may hold the focus), new keys get a new view,
// and the views of keys that are gone are removed.
#include <QVBoxLayout>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <vector>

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
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int place = first_ + static_cast<int>(i);
      const auto found = views_.find(keys[i]);
      if (found == views_.end()) {
        QWidget* made = make(keys[i]);
        views_.emplace(keys[i], made);
        layout_.insertWidget(place, made);
        continue;
      }
      QLayoutItem* item = layout_.itemAt(place);
      if (item != nullptr && item->widget() == found->second) continue;
      layout_.removeWidget(found->second);
      layout_.insertWidget(place, found->second);
    }
  }

  QWidget* view(const Key& key) const {
    const auto found = views_.find(key);
    return found == views_.end() ? nullptr : found->second;
  }
  const std::map<Key, QWidget*>& views() const { return views_; }

 private:
  QVBoxLayout& layout_;
  int first_;
  std::map<Key, QWidget*> views_;
  std::vector<Key> shown_;  // the keys of the last reconcile, in order
};

}  // namespace brindlet
