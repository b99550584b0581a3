#pragma once
// Splitting one fuzzer input into the fields a target needs: the first count - 1 lines, then
// the rest (which may hold further line breaks).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brindlet::fuzz {

inline std::vector<std::string_view> fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> out;
  while (out.size() + 1 < count) {
    const std::size_t lineEnd = rest.find('\n');
    if (lineEnd == std::string_view::npos) break;
    out.push_back(rest.substr(0, lineEnd));
    rest.remove_prefix(lineEnd + 1);
  }
  out.push_back(rest);
  out.resize(count);
  return out;
}

}  // namespace brindlet::fuzz
