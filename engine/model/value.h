#pragma once
// Value: the one dynamic value of the system (settings, payloads, outputs, variables). Stored
// and exchanged as plain JSON without type tags. Immutable: lists and dictionaries are shared
// between copies, so copying a value is cheap.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "text/text.h"

namespace brindlet {

class Value {
 public:
  using List = std::vector<Value>;
  // Keys are matched by canonical equivalence and iterate in sorted order.
  using Dict = std::map<std::string, Value, text::CanonicalLess>;
  enum class Kind { boolean, number, string, list, dict, null };

  Value() : storage_(std::monostate{}) {}
  Value(std::nullptr_t) : Value() {}
  Value(bool b) : storage_(b) {}
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  Value(T n) : storage_(static_cast<double>(n)) {}
  Value(const char* s) : storage_(std::string(s)) {}
  Value(std::string s) : storage_(std::move(s)) {}
  Value(std::string_view s) : storage_(std::string(s)) {}
  Value(List l) : storage_(std::make_shared<const List>(std::move(l))) {}
  Value(Dict d) : storage_(std::make_shared<const Dict>(std::move(d))) {}

  // Literal forms: a list literal, and a dictionary literal in which a key named twice takes
  // the later entry.
  static Value list(std::initializer_list<Value> items) { return Value(List(items)); }
  static Value dict(std::initializer_list<std::pair<const std::string, Value>> entries);

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool isBool() const { return kind() == Kind::boolean; }
  bool isNumber() const { return kind() == Kind::number; }
  bool isString() const { return kind() == Kind::string; }
  bool isList() const { return kind() == Kind::list; }
  bool isDict() const { return kind() == Kind::dict; }
  bool isNull() const { return kind() == Kind::null; }

  // The payload of the case; nothing when the value is of another case.
  const bool* boolPayload() const { return std::get_if<bool>(&storage_); }
  const double* numberPayload() const { return std::get_if<double>(&storage_); }
  const std::string* stringPayload() const { return std::get_if<std::string>(&storage_); }
  const List* listPayload() const {
    auto p = std::get_if<std::shared_ptr<const List>>(&storage_);
    return p ? p->get() : nullptr;
  }
  const Dict* dictPayload() const {
    auto p = std::get_if<std::shared_ptr<const Dict>>(&storage_);
    return p ? p->get() : nullptr;
  }
  // A dictionary's entry, or nothing (also when the value is not a dictionary).
  const Value* find(std::string_view key) const;

  // ---- Conversions ----
  std::string stringValue() const;
  // Compact JSON, keys sorted, slashes not escaped; empty text when a number is not finite.
  std::string jsonString() const;
  static std::string format(double x);
  Value truncated(std::size_t n) const;
  double asNumber() const;  // throws BrindletError::conversion
  bool asBool() const;      // throws BrindletError::conversion
  List asList() const;
  bool isEmpty() const;
  std::optional<Value> valueAt(const std::vector<std::string>& path) const;  // value(at:)
  static Value inferred(std::string_view text);
  std::string typeName() const;

  // ---- Templates inside values ----
  // Whether any text inside holds a reference whose first part is root.
  bool references(std::string_view root) const;
  // Every text holding "{{" resolved through lookup (which may throw).
  using Path = std::vector<std::string>;
  using Lookup = std::function<Value(const Path& path)>;
  // The paths of the references written in the texts inside (list elements and dictionary
  // values, never keys, to any depth), in order, repeats kept.
  std::vector<Path> templateReferences() const;
  Value resolvingTemplates(const Lookup& lookup) const;
  // Every text (inside lists and dictionary values, never keys) replaced by transform's result.
  Value mapStrings(const std::function<std::string(const std::string&)>& transform) const;

  friend bool operator==(const Value& a, const Value& b);
  std::size_t hash() const;

 private:
  std::variant<bool, double, std::string, std::shared_ptr<const List>, std::shared_ptr<const Dict>,
               std::monostate>
      storage_;
};

// The text form (stringValue) of the dictionary's entry for the key; empty text when it has none.
std::string entryText(const Value::Dict& dict, std::string_view key);

}  // namespace brindlet

template <>
struct std::hash<brindlet::Value> {
  std::size_t operator()(const brindlet::Value& v) const { return v.hash(); }
};
