#pragma once
// One option of a choice setting, or one known value of an output.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace brindlet {

struct Choice {
  std::string value{};                   // what is stored
  std::string label{};                   // what is shown
  std::optional<std::string> section{};  // the heading the editor groups it under

  friend bool operator==(const Choice&, const Choice&) = default;
  std::size_t hash() const;
};

}  // namespace brindlet

template <>
struct std::hash<brindlet::Choice> {
  std::size_t operator()(const brindlet::Choice& c) const { return c.hash(); }
};
