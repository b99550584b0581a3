#include "stores/json_object_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace brindlet {
namespace {

constexpr json::WriteOptions fileForm{.pretty = true, .escapeSlashes = true, .nonFiniteAsNull = true, .tooDeepAsNull = true};

// The running length matches the whole text through puts, replacements and erasures of entries
// of every kind, including nested ones whose lines are indented deeper.
TEST(JsonObjectSize, FollowsTheWholeTextEntryByEntry) {
  JsonObjectSize size(fileForm);
  Value::Dict values;
  const auto matches = [&] { return size.bytes() == json::write(Value(values), fileForm).size(); };
  EXPECT_TRUE(matches());
  const std::vector<std::pair<std::string, Value>> changes = {
      {"a", Value(1)},
      {"site", Value("https://example.com/a\u00e9\"")},
      {"list", Value::list({Value(true), Value(nullptr), Value::dict({{"k", "v"}})})},
      {"a", Value(std::numeric_limits<double>::quiet_NaN())},
      {"empty", Value::Dict{}},
      {"\u00c9t\u00e9", Value(2.5)},
  };
  for (const auto& [name, value] : changes) {
    values.insert_or_assign(name, value);
    size.put(name, value);
    EXPECT_TRUE(matches()) << name;
  }
  for (const std::string name : {"list", "missing", "a"}) {
    values.erase(name);
    size.erase(name);
    EXPECT_TRUE(matches()) << name;
  }
  size.reset({});
  EXPECT_EQ(size.bytes(), 2u);
  size.reset(values);
  EXPECT_TRUE(matches());
}

}  // namespace
}  // namespace brindlet
