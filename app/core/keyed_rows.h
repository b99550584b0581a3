#pragma once
// Brings a list of keys to a wanted list by removals, moves and insertions, in runs where they
// are contiguous, telling each step as it happens so that an item model can announce it: the
// rows that stayed are never removed and inserted again.
#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace brindlet::KeyedRows {

struct Steps {
  // Before each call the list still holds the old state; the step changes `keys` itself.
  virtual void remove(std::vector<std::string>& keys, std::size_t first, std::size_t last) = 0;
  virtual void move(std::vector<std::string>& keys, std::size_t from, std::size_t to) = 0;  // to < from
  virtual void insert(std::vector<std::string>& keys, std::size_t at, const std::vector<std::string>& added) = 0;

 protected:
  ~Steps() = default;
};

inline void reconcile(std::vector<std::string>& keys, const std::vector<std::string>& wanted, Steps& steps) {
  const std::unordered_set<std::string> keep(wanted.begin(), wanted.end());
  for (std::size_t end = keys.size(); end > 0;) {
    if (keep.contains(keys[end - 1])) {
      --end;
      continue;
    }
    std::size_t first = end - 1;
    while (first > 0 && !keep.contains(keys[first - 1])) --first;
    steps.remove(keys, first, end - 1);
    end = first;
  }
  std::unordered_set<std::string> present(keys.begin(), keys.end());
  for (std::size_t i = 0; i < wanted.size();) {
    if (i < keys.size() && keys[i] == wanted[i]) {
      ++i;
      continue;
    }
    if (present.contains(wanted[i])) {
      const auto from = static_cast<std::size_t>(std::find(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.end(),
                                                           wanted[i]) - keys.begin());
      steps.move(keys, from, i);
      ++i;
      continue;
    }
    std::vector<std::string> added;
    for (std::size_t j = i; j < wanted.size() && !present.contains(wanted[j]); ++j) added.push_back(wanted[j]);
    present.insert(added.begin(), added.end());
    steps.insert(keys, i, added);
    i += added.size();
  }
}

}  // namespace brindlet::KeyedRows
