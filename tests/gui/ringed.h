#pragma once
// Whether a drawn pixel is the focus ring's colour: near it, allowing for antialiasing.
#include <QColor>

#include <cstdlib>

namespace brindlet::testing {

inline bool isRingColour(const QColor& shown, const QColor& ring) {
  return std::abs(shown.red() - ring.red()) + std::abs(shown.green() - ring.green()) +
             std::abs(shown.blue() - ring.blue()) <
         60;
}

}  // namespace brindlet::testing
