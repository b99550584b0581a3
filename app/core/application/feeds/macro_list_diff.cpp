#include "core/application/feeds/macro_list_diff.h"

#include <algorithm>
#include <map>

namespace brindlet {

namespace {

// The positions (into `sequence`) of one longest strictly increasing run of its values.
std::vector<std::size_t> longestIncreasing(const std::vector<std::size_t>& sequence) {
  std::vector<std::size_t> tails;  // positions of the smallest tail of each run length
  std::vector<std::size_t> previous(sequence.size(), sequence.size());
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    const auto place = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                        [&](std::size_t position, std::size_t value) { return sequence[position] < value; });
    if (place != tails.begin()) previous[i] = *(place - 1);
    if (place == tails.end()) {
      tails.push_back(i);
    } else {
      *place = i;
    }
  }
  std::vector<std::size_t> run;
  for (std::size_t at = tails.empty() ? sequence.size() : tails.back(); at != sequence.size(); at = previous[at]) {
    run.push_back(at);
  }
  std::reverse(run.begin(), run.end());
  return run;
}

}  // namespace

MacroListDiff MacroListDiff::between(const std::vector<Macro>& old, const std::vector<Macro>& next) {
  MacroListDiff diff;
  std::map<Uuid, std::size_t> oldIndex;
  for (std::size_t i = 0; i < old.size(); ++i) oldIndex.emplace(old[i].id, i);
  std::map<Uuid, std::size_t> nextIndex;
  for (std::size_t i = 0; i < next.size(); ++i) nextIndex.emplace(next[i].id, i);

  for (const Macro& macro : old) {
    if (!nextIndex.contains(macro.id)) diff.removed.push_back(macro.id);
  }
  // The kept macros in the new order, with their old places: those off the longest increasing
  // run of old places moved.
  std::vector<const Macro*> kept;
  std::vector<std::size_t> oldPlaces;
  for (const Macro& macro : next) {
    const auto before = oldIndex.find(macro.id);
    if (before == oldIndex.end()) {
      diff.inserted.push_back(macro.id);
      continue;
    }
    kept.push_back(&macro);
    oldPlaces.push_back(before->second);
    if (!(old[before->second] == macro)) diff.changed.push_back(macro.id);
  }
  const std::vector<std::size_t> stay = longestIncreasing(oldPlaces);
  auto staying = stay.begin();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (staying != stay.end() && *staying == i) {
      ++staying;
    } else {
      diff.moved.push_back(kept[i]->id);
    }
  }
  return diff;
}

}  // namespace brindlet
