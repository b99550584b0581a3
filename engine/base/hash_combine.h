#pragma once
// Folds one more hash into a running hash (the usual golden-ratio mix).
#include <cstddef>

namespace brindlet {

inline std::size_t hashCombine(std::size_t seed, std::size_t next) {
  return seed ^ (next + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace brindlet
