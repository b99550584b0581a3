/*
 * Checks text comparison under Unicode canonical equivalence, where one character may be spelled
 * with different code points. Equality, three-way comparison and hash have to agree with each
 * other, because ordered and hashed containers build on them. The NFC form is the yardstick: the
 * comparisons must give the answer that normalizing both texts and comparing the bytes would give.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_set>

#include "engine/text/canonical_spellings.h"
#include "text/text.h"

namespace brindlet::text {
namespace {

using testing::kDecomposed;
using testing::kPrecomposed;

TEST(Canonical, EquivalentSpellingsAreEqualAndHashAlike) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {kPrecomposed, kDecomposed, true},
      {"\u1E69", "s\u0323\u0307", true},        // combining marks in canonical order
      {"\u1E69", "s\u0307\u0323", true},        // and out of it
      {"\u212B", "\u00C5", true},               // Angstrom sign is a singleton
      {"e\u0301", "e", false},
      {"\uFB01", "fi", false},                  // a compatibility ligature is not canonically equal
      {"abc", "abd", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canonicallyEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(canonicalCompare(c.a, c.b) == 0, c.equal) << c.a << " / " << c.b;
    if (c.equal) {
      // Hashes are compared only for equal texts. Unequal texts may collide, so a check for
      // different hashes would demand too much.
      EXPECT_EQ(canonicalHash(c.a), canonicalHash(c.b)) << c.a;
    }
  }
  EXPECT_EQ(nfc(kDecomposed), kPrecomposed);
  EXPECT_EQ(nfc("abc"), "abc");
}

TEST(Canonical, CompareIsAConsistentOrder) {
  EXPECT_LT(canonicalCompare("a", "b"), 0);
  EXPECT_GT(canonicalCompare("b", "a"), 0);
  // The byte for z is 0x7A and é starts with 0xC3 in UTF-8, so z comes first. This is no
  // dictionary order; the localized comparisons serve that purpose.
  EXPECT_LT(canonicalCompare("z", "\u00E9"), 0);  // by code points of the NFC form
  EXPECT_LT(canonicalCompare("cafe", kDecomposed), 0);
  EXPECT_EQ(canonicalCompare(kDecomposed, kPrecomposed), 0);
}

TEST(Canonical, OrderAndEqualityFollowTheNfcFormsWhereverTheTextsDiffer) {
  // Plain bytes and the NFC forms disagree wherever a combining mark follows the first
  // difference or the shared beginning.
  const std::string texts[] = {"", "a", "ab", "abc", "abd", "e", "f", "e\u0301", "e\u0301x", "ex",
                               "a\u0301", "\u00E1", "ab\u0301", "abz", "\u00E9", "\u00E9\u0323", "e\u0323\u0301",
                               "\u212B", "\u00C5", "A\u030A"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      // For \"e\" plus an acute accent against \"f\", the raw bytes put e first. In NFC the first
      // text starts with 0xC3, which is greater than 0x66, so the expected sign is 1.
      const int expected = nfc(a).compare(nfc(b));
      // std::string::compare promises only a sign, while canonicalCompare is held to exactly -1, 0
      // or 1, so the expected value is reduced first.
      const int sign = expected < 0 ? -1 : (expected > 0 ? 1 : 0);
      EXPECT_EQ(canonicalCompare(a, b), sign) << a << " / " << b;
      EXPECT_EQ(canonicallyEqual(a, b), sign == 0) << a << " / " << b;
    }
  }
}

TEST(Canonical, EquivalentKeysMeetInMaps) {
  std::map<std::string, int, CanonicalLess> ordered;
  ordered[kPrecomposed] = 1;
  // This finds the entry made by the other spelling and overwrites its value, so the map keeps one
  // entry with the value 2.
  ordered[kDecomposed] = 2;
  ASSERT_EQ(ordered.size(), 1u);
  EXPECT_EQ(ordered.begin()->second, 2);

  // A hashed container needs both functors: with a hash that differed between the spellings, the
  // lookup could search the wrong bucket and never reach the equality check.
  struct Hash {
    std::size_t operator()(const std::string& s) const { return canonicalHash(s); }
  };
  struct Equal {
    bool operator()(const std::string& a, const std::string& b) const { return canonicallyEqual(a, b); }
  };
  std::unordered_set<std::string, Hash, Equal> hashed{kPrecomposed};
  EXPECT_TRUE(hashed.contains(kDecomposed));
}

}  // namespace
}  // namespace brindlet::text
