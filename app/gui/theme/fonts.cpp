#include "gui/theme/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace brindlet::Theme {

namespace {

constexpr int designBody = 13;
// In TextStyle's order, beside the designed body.
constexpr std::array<int, 5> designSizes{designBody, 12, 10, 10, 17};

// The application font's size in pixels, looked up again only when that font changes.
int bodyPixels() {
  static QString measured;
  static int pixels = 0;
  const QFont application = QGuiApplication::font();
  if (QString key = application.key(); pixels == 0 || key != measured) {
    measured = std::move(key);
    pixels = std::max(1, QFontInfo(application).pixelSize());
  }
  return pixels;
}

int scaled(int designPixels) {
  return std::max(1, static_cast<int>(std::lround(designPixels * bodyPixels() / static_cast<double>(designBody))));
}

}  // namespace

QFont font(TextStyle style, QFont::Weight weight, bool monospaced) {
  QFont result = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
  result.setPixelSize(scaled(designSizes[static_cast<std::size_t>(style)]));
  result.setWeight(weight);
  return result;
}

QFont fontAt(int designPixels, QFont::Weight weight) {
  QFont result = QGuiApplication::font();
  result.setPixelSize(scaled(designPixels));
  result.setWeight(weight);
  return result;
}

QFont headingFont() {
  QFont result = font(TextStyle::smallCaption, QFont::Bold);
  result.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  return result;
}

QFont sheetTitleFont() { return font(TextStyle::title, QFont::Bold); }

void pinPictureFont() {
  QFont pinned(QStringLiteral("DejaVu Sans"));
  pinned.setPixelSize(designBody);
  QGuiApplication::setFont(pinned);
}

}  // namespace brindlet::Theme
