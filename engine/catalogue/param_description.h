#pragma once
// One setting of a trigger, condition or action: how it is labelled, edited and defaulted, and
// when it applies.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/param_kind.h"
#include "model/value.h"

namespace brindlet {

struct ParamSpec {
  // The setting applies only while the setting named by `key` has one of `values`.
  struct OnlyWhen {
    std::string key{};
    std::vector<std::string> values{};
    friend bool operator==(const OnlyWhen&, const OnlyWhen&) = default;
  };

  std::string key{};  // the key in a step's params; also what identifies the setting
  std::string label{};
  ParamKind kind;
  Value defaultValue = Value("");  // for new steps and for a setting that is missing
  std::string placeholder{};
  std::string help{};
  bool required = false;  // an empty value is reported as a problem
  std::string phrase{};   // how it reads in a one-line summary; "{}" stands for the value
  std::optional<OnlyWhen> onlyWhen{};
  bool isKeyCombination = false;  // a text of keys as written ("cmd+shift+4"), read by KeyCombo

  const std::string& id() const { return key; }
  // Whether the setting's field accepts {{references}}.
  bool supportsVariables() const;
  // Whether the setting is shown and used, given an item's current settings and all its settings' descriptions.
  bool applies(const Value::Dict& values, const std::vector<ParamSpec>& paramSpecs) const;

  friend bool operator==(const ParamSpec&, const ParamSpec&) = default;
};

}  // namespace brindlet
