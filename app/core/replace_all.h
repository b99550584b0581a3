#pragma once
// Literal replacement inside a text, for the views' sentences.
#include <string>
#include <string_view>

namespace brindlet {

// Replaces every occurrence of `from` in `text` with `to`, left to right; the replacements
// themselves are not searched again.
inline void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace brindlet
