#pragma once
// The test values sheet's rules: what its fields start with, how the last event and the
// examples fill them, and what a run sends.
#include <map>
#include <string>
#include <vector>

#include "catalogue/output_description.h"
#include "model/value.h"

namespace brindlet::TestValues {

using Values = std::map<std::string, std::string>;

// Every output's example, or empty text where it has none.
Values examples(const std::vector<OutputSpec>& outputs);
// The examples with the stored values written over them (also under keys no output has).
Values initial(const std::vector<OutputSpec>& outputs, const Values& stored);
// Every output's field from the event: its value's text, or empty where the event lacks it.
void fill(Values& values, const std::vector<OutputSpec>& outputs, const Value::Dict& event);
// The entries under the outputs' keys, empty ones included.
Values sent(const Values& values, const std::vector<OutputSpec>& outputs);

}  // namespace brindlet::TestValues
