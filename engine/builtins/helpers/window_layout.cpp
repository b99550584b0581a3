/*
 * Holds the stored text and label of the window layouts and computes the frame each layout gives.
 * The conversions to and from stored text read the same table, so they can't drift apart. The
 * frame is plain arithmetic on the two rectangles passed in, and only centring looks at the
 * window's current one.
 */
#include "builtins/helpers/window_layout.h"

#include <algorithm>
#include <cmath>

#include "base/enum_table.h"

namespace brindlet {

namespace {

struct LayoutNames {
  WindowLayout value;
  std::string_view raw;
  std::string_view label;
};

constexpr EnumTable names{std::to_array<LayoutNames>({
    {WindowLayout::leftHalf, "leftHalf", "Left half"},
    {WindowLayout::rightHalf, "rightHalf", "Right half"},
    {WindowLayout::topHalf, "topHalf", "Top half"},
    {WindowLayout::bottomHalf, "bottomHalf", "Bottom half"},
    {WindowLayout::fill, "fill", "Fill the screen"},
    {WindowLayout::center, "center", "Centre (same size)"},
})};
// Stops the build when the table and allWindowLayouts differ in length, as after adding a layout
// to only one of them.
static_assert(names.size() == allWindowLayouts.size());

const LayoutNames& layoutNamesOf(WindowLayout layout) { return names[layout]; }

}  // namespace

std::string_view rawValue(WindowLayout layout) { return layoutNamesOf(layout).raw; }

std::string_view label(WindowLayout layout) { return layoutNamesOf(layout).label; }

std::optional<WindowLayout> windowLayoutFromRaw(std::string_view raw) { return names.fromRaw(raw); }

Rect frame(WindowLayout layout, const Rect& area, const Rect& current) {
  // std::round takes halves away from zero.
  const double halfWidth = std::round(area.width * 0.5);
  const double halfHeight = std::round(area.height * 0.5);
  switch (layout) {
    case WindowLayout::leftHalf:
      return {area.x, area.y, halfWidth, area.height};
    case WindowLayout::rightHalf:
      // Measured back from the right edge so that the window touches it. An area 1441 wide
      // starting at 0 gives a half of 721 placed at 720, overlapping the left half by one point.
      return {area.maxX() - halfWidth, area.y, halfWidth, area.height};
    case WindowLayout::topHalf:
      return {area.x, area.y, area.width, halfHeight};
    case WindowLayout::bottomHalf:
      return {area.x, area.maxY() - halfHeight, area.width, halfHeight};
    case WindowLayout::fill:
      return area;
    case WindowLayout::center: {
      // An 800 by 600 window in a 1440 by 900 area at 0, 0 lands at 320, 150. Only the origin is
      // rounded; a size that fits is left exactly as it was.
      const double width = std::min(area.width, current.width);
      const double height = std::min(area.height, current.height);
      return {std::round(area.midX() - width * 0.5), std::round(area.midY() - height * 0.5), width,
              height};
    }
  }
  return area;
}

}  // namespace brindlet
