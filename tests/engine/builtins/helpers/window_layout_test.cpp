/*
 * Checks the arithmetic that turns a layout, a screen area and a window's current frame into a new
 * frame. Halves and fill depend on the area alone, centring also needs the window's size, and the
 * last test ties each layout to its stored text and label. Frames are written as x, y, width,
 * height.
 */
#include "builtins/helpers/window_layout.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

const Rect area{0, 25, 1440, 900};
const Rect window{100, 100, 800, 600};

TEST(WindowLayout, HalvesAndFillIgnoreTheCurrentFrame) {
  struct Case {
    WindowLayout layout;
    Rect expected;
  };
  const Case cases[] = {
      {WindowLayout::leftHalf, {0, 25, 720, 900}}, {WindowLayout::rightHalf, {720, 25, 720, 900}},
      {WindowLayout::topHalf, {0, 25, 1440, 450}}, {WindowLayout::bottomHalf, {0, 475, 1440, 450}},
      {WindowLayout::fill, {0, 25, 1440, 900}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame(c.layout, area, window), c.expected) << rawValue(c.layout);
    // An all-zero window gives the same answers, so its frame plays no part: the bottom half
    // starts at 25 + 450 = 475 either way.
    EXPECT_EQ(frame(c.layout, area, Rect{}), c.expected) << rawValue(c.layout);
  }
}

TEST(WindowLayout, OddSizesGiveBothHalvesTheLargerHalf) {
  const Rect odd{10, 0, 1365, 901};
  // 1365 / 2 = 682.5 becomes 683, and the right half starts at 10 + 1365 - 683 = 692, so the
  // halves overlap by one and the outer edges still meet the area's.
  EXPECT_EQ(frame(WindowLayout::leftHalf, odd, window), (Rect{10, 0, 683, 901}));
  EXPECT_EQ(frame(WindowLayout::rightHalf, odd, window), (Rect{692, 0, 683, 901}));
  EXPECT_EQ(frame(WindowLayout::topHalf, odd, window), (Rect{10, 0, 1365, 451}));
  EXPECT_EQ(frame(WindowLayout::bottomHalf, odd, window), (Rect{10, 450, 1365, 451}));
}

TEST(WindowLayout, CentreKeepsTheSizeAndShrinksOnlyToFit) {
  EXPECT_EQ(frame(WindowLayout::center, area, window), (Rect{320, 175, 800, 600}));
  // Each side is limited separately: 2000 is cut to 1440, while 600 fits and stays.
  EXPECT_EQ(frame(WindowLayout::center, area, Rect{5000, 5000, 2000, 600}),
            (Rect{0, 175, 1440, 600}));
  EXPECT_EQ(frame(WindowLayout::center, area, Rect{0, 0, 801, 601}),
            (Rect{320, 175, 801, 601}));  // 319.5 and 174.5 go away from zero
}

TEST(WindowLayout, StoredTextsAndLabels) {
  std::vector<std::pair<std::string_view, std::string_view>> seen;
  for (WindowLayout layout : allWindowLayouts) {
    seen.emplace_back(rawValue(layout), label(layout));
    EXPECT_EQ(windowLayoutFromRaw(rawValue(layout)), layout);
  }
  const std::vector<std::pair<std::string_view, std::string_view>> expected = {
      {"leftHalf", "Left half"},     {"rightHalf", "Right half"}, {"topHalf", "Top half"},
      {"bottomHalf", "Bottom half"}, {"fill", "Fill the screen"}, {"center", "Centre (same size)"}};
  EXPECT_EQ(seen, expected);
  // Stored texts must match in exact case, and the label's spelling isn't one of them.
  EXPECT_EQ(windowLayoutFromRaw("LeftHalf"), std::nullopt);
  EXPECT_EQ(windowLayoutFromRaw("centre"), std::nullopt);
  EXPECT_EQ(windowLayoutFromRaw(""), std::nullopt);
}

}  // namespace
}  // namespace brindlet
