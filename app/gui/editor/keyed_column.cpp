/*
 * Brings the views in a layout in line with a list of ids in two passes: views no longer wanted go
 * first, then the view of each id is built, moved or left alone at first_ plus its index.
 */
#include "gui/editor/keyed_column.h"

#include <QWidget>

#include <set>

namespace brindlet {

void KeyedColumn::reconcile(const std::vector<Uuid>& ids, const std::function<QWidget*(const Uuid&)>& make) {
  const std::set<Uuid> wanted(ids.begin(), ids.end());
  for (auto it = views_.begin(); it != views_.end();) {
    if (wanted.contains(it->first)) {
      ++it;
      continue;
    }
    layout_.removeWidget(it->second);
    // Deletion waits for the event loop, so the view is hidden at once.
    it->second->hide();
    it->second->deleteLater();
    it = views_.erase(it);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int place = first_ + static_cast<int>(i);
    auto found = views_.find(ids[i]);
    if (found == views_.end()) {
      QWidget* made = make(ids[i]);
      views_.emplace(ids[i], made);
      layout_.insertWidget(place, made);
      continue;
    }
    // Going from A, B, C to C, A, B moves only C; A and B are then already in place.
    QLayoutItem* item = layout_.itemAt(place);
    if (item != nullptr && item->widget() == found->second) continue;
    layout_.removeWidget(found->second);
    layout_.insertWidget(place, found->second);
  }
}

QWidget* KeyedColumn::view(const Uuid& id) const {
  const auto found = views_.find(id);
  return found == views_.end() ? nullptr : found->second;
}

}  // namespace brindlet
