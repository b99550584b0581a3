#pragma once
// Long texts for tests: a piece written out a number of times.
#include <string>
#include <string_view>

namespace brindlet::testing {

inline std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace brindlet::testing
