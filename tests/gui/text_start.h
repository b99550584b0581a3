#pragma once
// Where a widget's text begins as drawn: the first column, from the left of a picture's area,
// holding a pixel far from the colour at the area's left edge in the same row.
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdlib>

namespace brindlet::testing {

inline int firstInkColumn(const QImage& picture, const QRect& area) {
  constexpr int inkDistance = 60;
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const QColor ground = picture.pixelColor(area.left(), y);
      const QColor pixel = picture.pixelColor(x, y);
      const int distance = std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                           std::abs(pixel.blue() - ground.blue());
      if (distance > inkDistance) return x;
    }
  }
  return -1;
}

// The column where `text`'s ink begins in a picture of `window`, looking along its rows from
// `from` (a column of the window's own, left of the text, on the plain background).
inline int textStart(const QImage& picture, const QWidget& window, const QWidget& text, int from) {
  const QRect box(text.mapTo(&window, QPoint(0, 0)), text.size());
  return firstInkColumn(picture, QRect(QPoint(from, box.top()), QPoint(box.right(), box.bottom())));
}

}  // namespace brindlet::testing
