#pragma once
// The ids noted lately, for telling whether one was seen before: only the last `capacity` are
// kept, so the set stays small however long the program runs.
#include <cstddef>
#include <deque>
#include <set>

#include "base/uuid.h"

namespace brindlet {

class RecentIDs {
 public:
  explicit RecentIDs(std::size_t capacity) : capacity_(capacity) {}

  // Notes the id; false when it is among those kept already.
  bool insert(const Uuid& id) {
    if (!kept_.insert(id).second) return false;
    order_.push_back(id);
    if (order_.size() > capacity_) {
      kept_.erase(order_.front());
      order_.pop_front();
    }
    return true;
  }
  std::size_t size() const { return order_.size(); }

 private:
  std::size_t capacity_;
  std::set<Uuid> kept_;
  std::deque<Uuid> order_;
};

}  // namespace brindlet
