#pragma once
// Ranks texts against what the person types: the typed characters must appear in the text in
// order, and matches at the starts of words and in unbroken runs count more.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace brindlet::FuzzyMatch {

// Greater is better; nothing when the query does not match. A query without any character
// other than white space scores 0 against every text. Capitals don't matter.
std::optional<long long> score(std::string_view query, std::string_view text);

// The items whose name the query matches, best first; equal scores keep the given order.
template <class Item, class Name>
std::vector<Item> filter(const std::vector<Item>& items, std::string_view query, Name name) {
  std::vector<std::pair<long long, std::size_t>> ranked;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (const auto s = score(query, name(items[i]))) ranked.emplace_back(*s, i);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Item> out;
  out.reserve(ranked.size());
  for (const auto& entry : ranked) out.push_back(items[entry.second]);
  return out;
}

}  // namespace brindlet::FuzzyMatch
