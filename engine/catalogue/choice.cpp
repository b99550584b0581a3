/*
 * Hashes the value, label and section that equality compares, so equal choices hash alike.
 */
#include "catalogue/choice.h"

#include "base/hash_combine.h"

namespace brindlet {

std::size_t Choice::hash() const {
  std::hash<std::string> h;
  std::size_t seed = hashCombine(h(value), h(label));
  return hashCombine(seed, section ? h(*section) : 0x5ec7);
}

}  // namespace brindlet
