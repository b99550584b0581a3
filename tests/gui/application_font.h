#pragma once
// The desktop's font as the platform would hand it to the application, set for one test; the
// pictures' pinned font comes back after it.
#include <QApplication>
#include <QFontDatabase>

#include "gui/theme/fonts.h"

namespace brindlet::testing {

class ApplicationFont {
 public:
  ApplicationFont(const QString& family, qreal points) {
    QFont font(family);
    font.setPointSizeF(points);
    Theme::setApplicationFont(font);
  }
  ~ApplicationFont() { Theme::pinPictureFont(); }
  ApplicationFont(const ApplicationFont&) = delete;
  ApplicationFont& operator=(const ApplicationFont&) = delete;
};

// Of the desktops' usual fonts, those installed here.
inline QStringList installedDesktopFamilies() {
  QStringList families;
  for (const char* family : {"DejaVu Sans", "Noto Sans", "Cantarell"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) families << QString::fromLatin1(family);
  }
  return families;
}

}  // namespace brindlet::testing
