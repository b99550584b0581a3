#include "gui/theme/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <array>

namespace brindlet::Theme {

namespace {

// In TextStyle's order.
constexpr std::array<int, 5> pixelSizes{13, 12, 10, 10, 17};

}  // namespace

QFont font(TextStyle style, QFont::Weight weight, bool monospaced) {
  QFont result = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
  result.setPixelSize(pixelSizes[static_cast<std::size_t>(style)]);
  result.setWeight(weight);
  return result;
}

QFont headingFont() {
  QFont result = font(TextStyle::smallCaption, QFont::Bold);
  result.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  return result;
}

QFont sheetTitleFont() {
  QFont result = font(TextStyle::body, QFont::Bold);
  result.setPixelSize(17);
  return result;
}

}  // namespace brindlet::Theme
