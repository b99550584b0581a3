#pragma once
// The colour a symbol is drawn in: that of its most opaque pixel, made opaque.
#include <QColor>
#include <QImage>

namespace brindlet::testing {

inline QColor inkOf(const QImage& picture) {
  QColor ink;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      if (!ink.isValid() || pixel.alpha() > ink.alpha()) ink = pixel;
    }
  }
  ink.setAlpha(255);
  return ink;
}

}  // namespace brindlet::testing
