/*
 * Checks the text form, version bits, ordering and fork behaviour of Uuid. Parsing and printing
 * are tested against each other, so capitals are the one form printed whichever case was read.
 * Random identifiers supply the data for the later tests, which compare properties and not fixed
 * values.
 */
#include "base/uuid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <unordered_set>

namespace brindlet {
namespace {

TEST(Uuid, ReadsOnlyTheStrictTextForm) {
  const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {upper, true},
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0f8FAD5b-D9cb-469F-a165-70867728950E", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950", false},    // one digit short
      {"0F8FAD5B-D9CB-469F-A165-70867728950E0", false},  // one digit more
      {"{0F8FAD5B-D9CB-469F-A165-70867728950E}", false},
      {"0F8FAD5BD9CB469FA16570867728950E", false},
      {"0F8FAD5B-D9CB-469FA-165-70867728950E", false},  // hyphen moved
      {"0F8FAD5G-D9CB-469F-A165-70867728950E", false},
      {" 0F8FAD5B-D9CB-469F-A165-70867728950E", false},
      {"+F8FAD5B-D9CB-469F-A165-70867728950E", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::optional<Uuid> id = Uuid::parse(c.text);
    EXPECT_EQ(id.has_value(), c.valid) << c.text;
    if (id) {
      EXPECT_EQ(id->string(), upper) << c.text;
    }
  }
}

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
  std::unordered_set<Uuid> seen;
  for (int i = 0; i < 100; ++i) {
    Uuid id = Uuid::random();
    EXPECT_EQ(id.version(), 4);
    EXPECT_EQ(id.bytes()[8] & 0xC0, 0x80);  // RFC 4122 variant
    // Position 14 opens the third group: 8 digits, a hyphen, 4 digits and a hyphen come before it,
    // so the version digit stands there.
    EXPECT_EQ(id.string()[14], '4');
    EXPECT_EQ(Uuid::parse(id.string()), id);
    EXPECT_TRUE(seen.insert(id).second);
  }
}

TEST(Uuid, OrdersLikeItsText) {
  std::set<std::string> texts;
  std::set<Uuid> ids;
  for (int i = 0; i < 50; ++i) {
    Uuid id = Uuid::random();
    texts.insert(id.string());
    ids.insert(id);
  }
  // Both sets hold the same 50 draws, so walking them in step compares the two orders. If two
  // identifiers printed alike, texts would be shorter and the iterator would run past its end.
  auto text = texts.begin();
  for (const Uuid& id : ids) EXPECT_EQ(id.string(), *text++);
  EXPECT_EQ(Uuid().string(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, AForkedChildDrawsOtherIdentifiersThanItsParent) {
  Uuid::random();  // the parent has random bytes waiting
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Uuid::Bytes bytes = Uuid::random().bytes();
    const bool written = write(pipeEnds[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // Leaves without returning into the test runner, which would otherwise carry on a second time
    // in the child.
    _exit(written ? 0 : 1);
  }
  // With the parent's write end closed, the read below meets end of file if the child dies early,
  // instead of waiting for ever.
  close(pipeEnds[1]);
  const Uuid parents = Uuid::random();
  Uuid::Bytes childs{};
  EXPECT_EQ(read(pipeEnds[0], childs.data(), childs.size()), static_cast<ssize_t>(childs.size()));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_NE(Uuid(childs), parents);
}

}  // namespace
}  // namespace brindlet
