#pragma once
// One value that a trigger or step produces, and the values it can take.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {

// Which values an output can take: one of the comma-separated items listed in a setting of the
// same step, or one of a fixed list of choices.
class OutputValues {
 public:
  static OutputValues listIn(std::string settingKey) { return OutputValues(ListIn{std::move(settingKey)}); }
  static OutputValues fixed(std::vector<Choice> choices) { return OutputValues(Fixed{std::move(choices)}); }

  bool isListIn() const { return std::holds_alternative<ListIn>(storage_); }
  bool isFixed() const { return std::holds_alternative<Fixed>(storage_); }
  // The setting's key of `listIn`; nothing for `fixed`.
  const std::string* listKey() const;
  // The choices of `fixed`; nothing for `listIn`.
  const std::vector<Choice>* choices() const;

  friend bool operator==(const OutputValues&, const OutputValues&) = default;
  std::size_t hash() const;

 private:
  struct ListIn {
    std::string key{};
    friend bool operator==(const ListIn&, const ListIn&) = default;
  };
  struct Fixed {
    std::vector<Choice> choices{};
    friend bool operator==(const Fixed&, const Fixed&) = default;
  };
  explicit OutputValues(std::variant<ListIn, Fixed> storage) : storage_(std::move(storage)) {}

  std::variant<ListIn, Fixed> storage_;
};

struct OutputSpec {
  std::string key{};
  std::string label{};  // often ends in an example in parentheses: "Date (2026-11-28)"
  std::optional<std::string> sample{};
  std::optional<OutputValues> values{};

  // The label without its example: "Date (2026-11-28)" gives "Date".
  std::string name() const;
  // The sample, else the example in the label's parentheses up to the first ", ", trimmed of
  // spaces and tabs; nothing when the label has no such example.
  std::optional<std::string> example() const;

  friend bool operator==(const OutputSpec&, const OutputSpec&) = default;
  std::size_t hash() const;
};

}  // namespace brindlet

template <>
struct std::hash<brindlet::OutputValues> {
  std::size_t operator()(const brindlet::OutputValues& v) const { return v.hash(); }
};
template <>
struct std::hash<brindlet::OutputSpec> {
  std::size_t operator()(const brindlet::OutputSpec& s) const { return s.hash(); }
};
