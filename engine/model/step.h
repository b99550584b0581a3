#pragma once
// One step of a macro and the tree of steps nested in it.
#include <string>
#include <string_view>
#include <vector>

#include "base/uuid.h"
#include "model/value.h"

namespace brindlet {

// Which nested list of a step an operation means: `children` or `elseChildren`.
enum class Branch { main, otherwise };

struct Step {
  Uuid id = Uuid::random();
  std::string type{};  // the action type id
  std::string name{};  // the reference name later steps use for its outputs
  Value::Dict params{};
  bool isEnabled = true;
  bool continueOnError = false;
  std::vector<Step> children{};      // the main branch of a step that holds steps
  std::vector<Step> elseChildren{};  // the Otherwise branch of an if step
  std::string label{};               // a title in the person's words; empty for none

  // The label trimmed of white space and line breaks, or the kind's name when that is empty.
  std::string title(std::string_view kindName) const;

  // The JSON form: every key written. Reading fails as a whole (BrindletError) when "type" is
  // missing or any key holds a value of the wrong JSON type, also deep in the tree.
  static Step fromValue(const Value& json);
  Value toValue() const;

  friend bool operator==(const Step& a, const Step& b);
};

// Settings dictionaries are equal with the same keys (canonically) and equal values.
bool sameParams(const Value::Dict& a, const Value::Dict& b);

}  // namespace brindlet
