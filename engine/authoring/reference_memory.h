#pragma once
// The references a lint found in each text of a macro's settings, kept for the next lint of the
// same macro: an edit changes a text or two, and the next lint reads only those again. It holds
// only the texts the last lint asked for, so it never outgrows one macro.
#include <string>
#include <unordered_map>
#include <vector>

#include "model/value.h"

namespace brindlet::Lint {

class ReferenceMemory {
 public:
  // Adds the {{references}} of the value's texts (inside lists and dictionary values too), in
  // the order Value::templateReferences gives them; they stay until the next settle.
  void add(const Value& value, std::vector<const Value::Path*>& into);
  // Forgets the texts not asked for since the last call.
  void settle();

 private:
  const std::vector<Value::Path>& ofText(const std::string& text);

  std::unordered_map<std::string, std::vector<Value::Path>> kept_;  // asked for before the last settle
  std::unordered_map<std::string, std::vector<Value::Path>> used_;  // asked for since
};

}  // namespace brindlet::Lint
