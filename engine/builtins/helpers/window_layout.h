#pragma once
// The places a window can be moved to, and the frame a window gets there. Frames and screen
// areas share one coordinate space whose y grows downward (the area's minimum y is its top
// edge); the caller converts the screen's visible area into it.
#include <array>
#include <optional>
#include <string_view>

namespace brindlet {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width * 0.5; }
  double midY() const { return y + height * 0.5; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class WindowLayout { leftHalf, rightHalf, topHalf, bottomHalf, fill, center };

inline constexpr std::array<WindowLayout, 6> allWindowLayouts = {
    WindowLayout::leftHalf,   WindowLayout::rightHalf, WindowLayout::topHalf,
    WindowLayout::bottomHalf, WindowLayout::fill,      WindowLayout::center};

// The stored text ("leftHalf") and the label people see ("Left half").
std::string_view rawValue(WindowLayout layout);
std::string_view label(WindowLayout layout);
// Exactly one of the stored texts, letter case included; anything else gives nothing.
std::optional<WindowLayout> windowLayoutFromRaw(std::string_view raw);

// The window's new frame inside `area`. Halves take half the area (rounded to whole points,
// so on an odd width both halves get the larger half); the centre keeps the window's size,
// shrunk to fit the area, and ignores where it was.
Rect frame(WindowLayout layout, const Rect& area, const Rect& current);

}  // namespace brindlet
