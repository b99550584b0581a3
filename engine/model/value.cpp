/*
 * Converts, compares, hashes and walks the dynamic value by switching on its kind and reading the
 * payload of that kind. Equality and hash work as a pair: both go by canonical equivalence for
 * texts and keys, so a change to one needs the matching change in the other. Lists and
 * dictionaries take their text form from the JSON writer, and that form also fills the errors of
 * failed conversions. Payloads are shared between copies, so shortening builds new containers.
 */
#include "model/value.h"

#include <algorithm>
#include <cmath>

#include "base/hash_combine.h"
#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

// How many elements of a list survive shortening for display.
constexpr std::size_t truncatedListLength = 20;

}  // namespace

Value Value::dict(std::initializer_list<std::pair<const std::string, Value>> entries) {
  Dict d;
  // When two keys are canonically equal, the entry keeps the spelling of the first and the value
  // of the last.
  for (const auto& [key, value] : entries) d.insert_or_assign(key, value);
  return Value(std::move(d));
}

// The pointer leads into the shared dictionary, so it holds only while some value still owns that
// dictionary.
const Value* Value::find(std::string_view key) const {
  const Dict* d = dictPayload();
  if (d == nullptr) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

// An entry holding null also gives empty text, so the result can't tell it from a missing key.
std::string entryText(const Value::Dict& dict, std::string_view key) {
  const auto found = dict.find(key);
  return found == dict.end() ? std::string() : found->second.stringValue();
}

bool operator==(const Value& a, const Value& b) {
  // No conversion takes place: the number 1, the text "1" and true all differ. Equal kinds also
  // let each case below dereference both payloads.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::boolean:
      return *a.boolPayload() == *b.boolPayload();
    case Value::Kind::number:
      // Plain double comparison: 0.0 equals -0.0, and NaN differs from itself, so a list holding
      // NaN differs even from its own copy.
      return *a.numberPayload() == *b.numberPayload();
    case Value::Kind::string:
      return text::canonicallyEqual(*a.stringPayload(), *b.stringPayload());
    case Value::Kind::list:
      return *a.listPayload() == *b.listPayload();
    case Value::Kind::dict: {
      // Both dictionaries iterate in canonical key order, so equal ones line up entry by entry.
      const Value::Dict& x = *a.dictPayload();
      const Value::Dict& y = *b.dictPayload();
      // The sizes must be compared first, since std::equal reads as many entries of y as x has.
      return x.size() == y.size() &&
             std::equal(x.begin(), x.end(), y.begin(), [](const auto& p, const auto& q) {
               return text::canonicallyEqual(p.first, q.first) && p.second == q.second;
             });
    }
    case Value::Kind::null:
      return true;
  }
  return false;
}

std::size_t Value::hash() const {
  // Starting from the kind keeps an empty list (3), an empty dictionary (4) and null (5) apart.
  std::size_t h = static_cast<std::size_t>(kind());
  switch (kind()) {
    case Kind::boolean:
      return hashCombine(h, *boolPayload() ? 1 : 0);
    case Kind::number: {
      const double x = *numberPayload();
      // 0.0 and -0.0 compare equal, so both are hashed as 0.0.
      return hashCombine(h, std::hash<double>{}(x == 0 ? 0.0 : x));
    }
    case Kind::string:
      return hashCombine(h, text::canonicalHash(*stringPayload()));
    case Kind::list:
      for (const Value& item : *listPayload()) h = hashCombine(h, item.hash());
      return h;
    case Kind::dict:
      // Entries come in canonical key order, so equal dictionaries hash alike.
      for (const auto& [key, value] : *dictPayload()) {
        h = hashCombine(hashCombine(h, text::canonicalHash(key)), value.hash());
      }
      return h;
    case Kind::null:
      return h;
  }
  return h;
}

// A text comes back bare at the top level, but quoted as JSON when it sits inside a list or
// dictionary. Null gives empty text.
std::string Value::stringValue() const {
  switch (kind()) {
    case Kind::boolean:
      return *boolPayload() ? "true" : "false";
    case Kind::number:
      return format(*numberPayload());
    case Kind::string:
      return *stringPayload();
    case Kind::list:
    case Kind::dict:
      return jsonString();
    case Kind::null:
      return {};
  }
  return {};
}

std::string Value::jsonString() const {
  try {
    return json::write(*this, json::WriteOptions{});
  } catch (const BrindletError&) {
    // One number that is not finite, at any depth, empties the whole result instead of throwing
    // out of stringValue.
    return {};
  }
}

std::string Value::format(double x) { return text::formatNumber(x); }

// The limit n applies to each text at every depth, not to the total. A list of 50 texts keeps its
// first 20, each shortened to n; a dictionary keeps all entries and its keys whole.
Value Value::truncated(std::size_t n) const {
  switch (kind()) {
    case Kind::string:
      return Value(text::truncated(*stringPayload(), n));
    case Kind::list: {
      const List& items = *listPayload();
      List shortened;
      const std::size_t count = std::min(items.size(), truncatedListLength);
      shortened.reserve(count);
      for (std::size_t i = 0; i < count; ++i) shortened.push_back(items[i].truncated(n));
      return Value(std::move(shortened));
    }
    case Kind::dict: {
      Dict shortened;
      // Entries arrive in key order, so the end is the right hint and each insertion avoids a
      // search.
      for (const auto& [key, value] : *dictPayload()) shortened.emplace_hint(shortened.end(), key, value.truncated(n));
      return Value(std::move(shortened));
    }
    default:
      return *this;
  }
}

// Null throws here, although asBool takes it as false and asList as an empty list.
double Value::asNumber() const {
  switch (kind()) {
    case Kind::number:
      return *numberPayload();
    case Kind::boolean:
      return *boolPayload() ? 1 : 0;
    case Kind::string: {
      const std::string& s = *stringPayload();
      if (auto x = text::parseNumber(text::trimmedWhitespaceAndNewlines(s))) return *x;
      throw BrindletError::conversion(s, "a number");
    }
    default:
      throw BrindletError::conversion(stringValue(), "a number");
  }
}

// Texts are matched against fixed words after trimming and lowercasing, so " Yes " is true. The
// number 2 is true, but the text "2" throws.
bool Value::asBool() const {
  switch (kind()) {
    case Kind::boolean:
      return *boolPayload();
    case Kind::number:
      return *numberPayload() != 0;
    case Kind::string: {
      const std::string& s = *stringPayload();
      const std::string word = text::lowercased(text::trimmedWhitespaceAndNewlines(s));
      if (word == "true" || word == "yes" || word == "1" || word == "on") return true;
      // A blank text trims to an empty word and counts as false.
      if (word == "false" || word == "no" || word == "0" || word == "off" || word.empty()) return false;
      throw BrindletError::conversion(s, "true/false");
    }
    case Kind::null:
      return false;
    default:
      throw BrindletError::conversion(stringValue(), "true/false");
  }
}

// Texts split into lines: "a", an empty line and "b" give two elements.
Value::List Value::asList() const {
  switch (kind()) {
    case Kind::list:
      return *listPayload();
    case Kind::null:
      return {};
    case Kind::string: {
      List lines;
      for (std::string_view line : text::splitLines(*stringPayload())) {
        if (!line.empty()) lines.emplace_back(line);
      }
      return lines;
    }
    default:
      // A dictionary, number or boolean becomes the single element of a new list; a dictionary is
      // not split into its entries.
      return {*this};
  }
}

// Zero and false are not empty, nor is a text of blanks only.
bool Value::isEmpty() const {
  switch (kind()) {
    case Kind::string:
      return stringPayload()->empty();
    case Kind::list:
      return listPayload()->empty();
    case Kind::dict:
      return dictPayload()->empty();
    case Kind::null:
      return true;
    default:
      return false;
  }
}

// Walks by pointer and copies only the value it ends on. An empty path gives this value itself; a
// null found at the path is returned as a value, unlike a missing step, which gives nothing.
std::optional<Value> Value::valueAt(const std::vector<std::string>& path) const {
  const Value* current = this;
  Value count;  // holds a list's element count while it is the current value
  for (const std::string& part : path) {
    if (current->isDict()) {
      current = current->find(part);
      if (current == nullptr) return std::nullopt;
    } else if (const List* items = current->listPayload()) {
      // "count" is special on lists only; in a dictionary it is an ordinary key. The count is a
      // number, so a further part after it gives nothing.
      if (part == "count") {
        count = Value(items->size());
        current = &count;
        continue;
      }
      auto index = text::parseInteger(part);
      // Indexes start at 0: with two elements "1" gives the second and "2" gives nothing. The sign
      // is tested before the cast to unsigned.
      if (!index || *index < 0 || static_cast<unsigned long long>(*index) >= items->size()) {
        return std::nullopt;
      }
      current = &(*items)[static_cast<std::size_t>(*index)];
    } else {
      return std::nullopt;
    }
  }
  return *current;
}

// Only the exact words "true" and "false" become booleans; "True" stays text.
Value Value::inferred(std::string_view text) {
  if (text == "true") return Value(true);
  if (text == "false") return Value(false);
  // A number that is not finite stays text, because jsonString could not write it.
  if (auto x = text::parseNumber(text); x && std::isfinite(*x)) return Value(*x);
  return Value(text);
}

std::string Value::typeName() const {
  switch (kind()) {
    case Kind::boolean:
      return "boolean";
    case Kind::number:
      return "number";
    case Kind::string:
      return "text";
    case Kind::list:
      return "list";
    case Kind::dict:
      return "dictionary";
    case Kind::null:
      return "nothing";
  }
  return {};
}

}  // namespace brindlet
