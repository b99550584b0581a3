#include "gui/theme/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace brindlet::Theme {

namespace {

constexpr int designBody = 13;
// In TextStyle's order, beside the designed body.
constexpr std::array<int, 5> designSizes{designBody, 12, 10, 10, 17};

}  // namespace

// Looked up again only when the application's font changes.
int bodyPixels() {
  static QString measured;
  static int pixels = 0;
  const QFont application = QApplication::font();
  if (QString key = application.key(); pixels == 0 || key != measured) {
    measured = std::move(key);
    pixels = std::max(1, QFontInfo(application).pixelSize());
  }
  return pixels;
}

namespace {

int scaled(int designPixels) {
  return std::max(1, static_cast<int>(std::lround(designPixels * bodyPixels() / static_cast<double>(designBody))));
}

}  // namespace

QFont font(TextStyle style, QFont::Weight weight, bool monospaced) {
  QFont result = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
  result.setPixelSize(scaled(designSizes[static_cast<std::size_t>(style)]));
  result.setWeight(weight);
  return result;
}

QFont fontAt(int designPixels, QFont::Weight weight) {
  QFont result = QApplication::font();
  result.setPixelSize(scaled(designPixels));
  result.setWeight(weight);
  return result;
}

int widthAt(int designPixels) { return scaled(designPixels); }

QFont headingFont() {
  QFont result = font(TextStyle::smallCaption, QFont::Bold);
  result.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  return result;
}

QFont sheetTitleFont() { return font(TextStyle::title, QFont::Bold); }

void setApplicationFont(const QFont& font) {
  if (QApplication::font() == font) return;
  QApplication::setFont(font);
  // Qt tells the windows, whose widgets take the font from them: a widget whose font was set
  // (a text style's) keeps it unless told itself.
  const QWidgetList widgets = QApplication::allWidgets();
  QEvent change(QEvent::ApplicationFontChange);
  for (QWidget* widget : widgets) {
    if (!widget->isWindow()) QApplication::sendEvent(widget, &change);
  }
  // Once the event loop is back: the layouts have taken the new sizes by then.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        QEvent changed(fontsChanged());
        for (QWidget* widget : QApplication::allWidgets()) QApplication::sendEvent(widget, &changed);
      },
      Qt::QueuedConnection);
}

QEvent::Type fontsChanged() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

namespace {

const QString pictureFamily = QStringLiteral("DejaVu Sans");

}  // namespace

void pinPictureFont() {
  QFont pinned(pictureFamily);
  pinned.setPixelSize(designBody);
  setApplicationFont(pinned);
}

void pinPictureFontAt(qreal points) {
  QFont pinned(pictureFamily);
  pinned.setPointSizeF(points);
  setApplicationFont(pinned);
}

}  // namespace brindlet::Theme
