#include "text/normalized_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brindlet::text {
namespace {

using Offsets = std::vector<std::optional<std::size_t>>;

// For each text: its NFC form, where each offset of the NFC form falls in the text as written,
// and where each offset of the text falls in the NFC form.
TEST(NormalizedText, MapsPlacesOutsideChangedStretches) {
  const std::optional<std::size_t> none;
  const struct {
    std::string original;
    std::string nfc;
    Offsets toOriginal;
    Offsets toNfc;
  } cases[] = {
      {"ab", "ab", {0, 1, 2}, {0, 1, 2}},
      {"", "", {0}, {0}},
      {"e\u0301x", "\u00E9x", {0, none, 3, 4}, {0, none, none, 2, 3}},
      {"\u212A", "K", {0, 3}, {0, none, none, 1}},
      {"\xFF" "e\u0301", "\xFF\u00E9", {0, 1, none, 4}, {0, 1, none, none, 3}},
      {"\u00E9e\u0301", "\u00E9\u00E9", {0, 1, 2, none, 5}, {0, 1, 2, none, none, 4}},  // a stretch left alone maps byte for byte
  };
  for (const auto& c : cases) {
    const NormalizedText text(c.original);
    EXPECT_EQ(text.original(), c.original);
    EXPECT_EQ(text.nfc(), c.nfc) << c.original;
    for (std::size_t at = 0; at < c.toOriginal.size(); ++at) {
      EXPECT_EQ(text.originalOffset(at), c.toOriginal[at]) << c.original << " at " << at;
    }
    for (std::size_t at = 0; at < c.toNfc.size(); ++at) {
      EXPECT_EQ(text.nfcOffset(at), c.toNfc[at]) << c.original << " at " << at;
    }
  }
}

}  // namespace
}  // namespace brindlet::text
