#pragma once
// An update's notes, HTML or plain text, as the short list of points the update sheet shows:
// one point per "- " or "* " line (nested when the line is indented), other lines carrying on
// the point before them. Pure text work that keeps no state and cannot fail.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::ReleaseNotes {

struct Point {
  std::string text;
  bool nested = false;

  friend bool operator==(const Point&, const Point&) = default;
};

// The points of `text`; none when there is no text. Only the format "html" (exactly) is
// converted from HTML first.
std::vector<Point> points(std::optional<std::string_view> text, std::optional<std::string_view> format);

}  // namespace brindlet::ReleaseNotes
