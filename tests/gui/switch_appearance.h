#pragma once
// Switching the whole application's appearance in a test, as the desktop's switch does.
#include <QCoreApplication>

#include "gui/theme/appearance.h"

namespace brindlet::testing {

inline void switchTo(Theme::Appearance appearance) {
  Theme::apply(appearance);
  QCoreApplication::sendPostedEvents();  // windows learn of a new palette from a posted event
}

}  // namespace brindlet::testing
