#pragma once
// Widgets drawn without a display: one QApplication per test process on Qt's offscreen
// platform, made before any test needs it, with the pictures' pinned font.
#include <QApplication>

#include <cstdlib>

#include "gui/theme/fonts.h"

namespace brindlet::testing {

inline void ensureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "brindlet-gui-tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  Theme::pinPictureFont();
}

}  // namespace brindlet::testing
