/*
 * Finds the references in texts, parsing a text only when neither this round nor the previous one
 * met it. add walks a value and asks ofText for each string; settle ends the round, dropping what
 * it didn't use.
 */
#include "authoring/reference_memory.h"

#include <utility>

#include "model/template.h"

namespace brindlet::Lint {

void ReferenceMemory::add(const Value& value, std::vector<const Value::Path*>& into) {
  if (const std::string* text = value.stringPayload()) {
    // The pointers survive later inserts, because unordered_map doesn't move its elements when it
    // rehashes.
    for (const Value::Path& path : ofText(*text)) into.push_back(&path);
  } else if (const Value::List* items = value.listPayload()) {
    for (const Value& item : *items) add(item, into);
  } else if (const Value::Dict* entries = value.dictPayload()) {
    for (const auto& entry : *entries) add(entry.second, into);
  }
}

const std::vector<Value::Path>& ReferenceMemory::ofText(const std::string& text) {
  static const std::vector<Value::Path> none;
  if (text.find("{{") == std::string::npos) return none;
  if (const auto used = used_.find(text); used != used_.end()) return used->second;
  if (auto kept = kept_.find(text); kept != kept_.end()) {
    // Moves the map node itself, so neither text nor paths are copied.
    return used_.insert(kept_.extract(kept)).position->second;
  }
  return used_.emplace(text, Template(text).references()).first->second;
}

void ReferenceMemory::settle() {
  kept_ = std::move(used_);
  // A moved-from map has no guaranteed content, hence the clear.
  used_.clear();
}

}  // namespace brindlet::Lint
