/*
 * Sets the style and palette for the whole application, and keeps the reduced-motion choice as a
 * property of the application object, so it lasts as long as that object.
 */
#include "gui/theme/appearance.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "gui/theme/themed_style.h"

namespace brindlet::Theme {

namespace {

constexpr const char* reduceMotionProperty = "brindletReduceMotion";

}  // namespace

void apply(Appearance appearance) {
  // Installed only once, as replacing the style restyles every widget; the application takes
  // ownership of it.
  if (dynamic_cast<ThemedStyle*>(QApplication::style()) == nullptr) QApplication::setStyle(new ThemedStyle);
  const QPalette wanted = palette(appearance);
  if (QApplication::palette() == wanted) return;
  // Sets every widget's palette that has none of its own and repaints it.
  QApplication::setPalette(wanted);
}

bool reduceMotion() {
  const auto* application = QCoreApplication::instance();
  // False without an application object, or while the property is unset.
  return application != nullptr && application->property(reduceMotionProperty).toBool();
}

void setReduceMotion(bool reduce) {
  if (auto* application = QCoreApplication::instance()) application->setProperty(reduceMotionProperty, reduce);
}

}  // namespace brindlet::Theme
