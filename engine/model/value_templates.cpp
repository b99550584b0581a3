// The operations of Value that look at the templates inside its texts.
#include <algorithm>
#include <iterator>

#include "model/template.h"
#include "model/value.h"

namespace brindlet {

namespace {

// A cheap test that spares most parsing. It also lets the escape "\{{" through, which the template
// must still turn into literal braces.
bool holdsBraces(const std::string& s) { return s.find("{{") != std::string::npos; }

// A copy of value with every text (inside lists and dictionary values, never keys) replaced
// by what transform makes of it.
Value replacingStrings(const Value& value, const std::function<Value(const std::string&)>& transform) {
  // The transform may return any kind of value, and its result is not searched for further texts.
  if (const std::string* s = value.stringPayload()) return transform(*s);
  if (const Value::List* items = value.listPayload()) {
    Value::List replaced;
    replaced.reserve(items->size());
    for (const Value& item : *items) replaced.push_back(replacingStrings(item, transform));
    return Value(std::move(replaced));
  }
  if (const Value::Dict* entries = value.dictPayload()) {
    Value::Dict replaced;
    for (const auto& [key, item] : *entries) {
      // Keys are unchanged and arrive in order, so each entry goes at the end.
      replaced.emplace_hint(replaced.end(), key, replacingStrings(item, transform));
    }
    return Value(std::move(replaced));
  }
  return value;
}

}  // namespace

bool Value::references(std::string_view root) const {
  if (const std::string* s = stringPayload()) {
    if (!holdsBraces(*s)) return false;
    for (const Path& path : Template(*s).references()) {
      // front() relies on a reference path never being empty. The whole first part must match:
      // root "step1" finds {{step1.lines.0}} but not {{step10.lines}}.
      if (text::canonicallyEqual(path.front(), root)) return true;
    }
    return false;
  }
  if (const List* items = listPayload()) {
    return std::any_of(items->begin(), items->end(),
                       [&](const Value& item) { return item.references(root); });
  }
  if (const Dict* entries = dictPayload()) {
    return std::any_of(entries->begin(), entries->end(),
                       [&](const auto& entry) { return entry.second.references(root); });
  }
  return false;
}

// Dictionary values are visited in sorted key order, so the order of the result need not be the
// order in which the entries were written.
std::vector<Value::Path> Value::templateReferences() const {
  if (const std::string* s = stringPayload()) {
    return holdsBraces(*s) ? Template(*s).references() : std::vector<Path>{};
  }
  std::vector<Path> found;
  const auto collect = [&found](const Value& item) {
    std::vector<Path> inner = item.templateReferences();
    found.insert(found.end(), std::make_move_iterator(inner.begin()),
                 std::make_move_iterator(inner.end()));
  };
  if (const List* items = listPayload()) {
    for (const Value& item : *items) collect(item);
  } else if (const Dict* entries = dictPayload()) {
    for (const auto& entry : *entries) collect(entry.second);
  }
  return found;
}

// The kind can change: a text that is exactly {{step1.lines}} becomes the list itself, while
// "Lines: {{step1.lines}}" stays text. Braces inside a looked-up value are not resolved again. An
// exception from lookup ends the whole walk, and this value stays as it was.
Value Value::resolvingTemplates(const Lookup& lookup) const {
  return replacingStrings(*this, [&](const std::string& s) {
    return holdsBraces(s) ? Template(s).resolve(lookup) : Value(s);
  });
}

Value Value::mapStrings(const std::function<std::string(const std::string&)>& transform) const {
  // Unlike resolving, this hands over texts without braces too. The result is wrapped as text, so
  // "5" does not turn into a number.
  return replacingStrings(*this, [&](const std::string& s) { return Value(transform(s)); });
}

}  // namespace brindlet
