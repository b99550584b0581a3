#include "model/json_members.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace brindlet {
namespace {

using Found = std::optional<std::vector<std::optional<std::string_view>>>;

TEST(JsonTopLevelMembers, FindsOnlyTheObjectsOwnMembersAndGivesUpWhereItCannotBeSure) {
  static constexpr std::array<std::string_view, 2> keys{"id", "name"};
  using Members = std::vector<std::optional<std::string_view>>;
  const struct {
    const char* text;
    Found found;
  } cases[] = {
      {R"({"id":"A","name":"B"})", Members{R"("A")", R"("B")"}},
      {" \n{ \"name\" :\t\"x\" , \"other\" : 1 }", Members{std::nullopt, R"("x")"}},
      {"{}", Members{std::nullopt, std::nullopt}},
      // Nested members, keys inside strings and escaped quotes are skipped over.
      {R"({"a":{"name":"inner","b":["}",{"id":"no"}]},"s":"\"name\":\"fake\"","name":"outer"})",
       Members{std::nullopt, R"("outer")"}},
      // The later of a key named twice, as parsing keeps it; any kind of value.
      {R"({"name":"first","name":"second","id":[1,2]})", Members{"[1,2]", R"("second")"}},
      {R"({"name":null,"id":12.5e3})", Members{"12.5e3", "null"}},
      {R"({"n\u0061me":"hidden"})", std::nullopt},  // a key with an escape
      {"\xEF\xBB\xBF{\"name\":\"x\"}", std::nullopt},  // a byte order mark before it
      {R"(["name","x"])", std::nullopt},
      {R"({"name":"open)", std::nullopt},
      {R"({"name":{"a":1})", std::nullopt},
      {R"({"name" "x"})", std::nullopt},
      {R"({"name":})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::topLevelMembers(c.text, keys), c.found) << c.text;
  }
}

}  // namespace
}  // namespace brindlet
