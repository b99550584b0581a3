#pragma once
// How long a dictionary's text is in json::write's pretty form, kept up to date entry by entry:
// a change to one entry costs the writing of that entry alone, not of the whole dictionary.
#include <cstddef>
#include <map>
#include <string>

#include "model/json.h"
#include "model/value.h"

namespace brindlet {

class JsonObjectSize {
 public:
  explicit JsonObjectSize(json::WriteOptions options) : options_(options) {}

  void put(const std::string& name, const Value& value);
  void erase(const std::string& name);
  void reset(const Value::Dict& values);
  // The bytes json::write gives for the whole dictionary.
  std::size_t bytes() const { return bytes_; }

 private:
  json::WriteOptions options_;
  std::map<std::string, std::size_t, text::CanonicalLess> entries_;  // each entry's share
  std::size_t bytes_ = 2;                                            // "{}"
};

}  // namespace brindlet
