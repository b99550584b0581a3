#include "gui/theme/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

namespace brindlet::Theme {

namespace {

constexpr const char* reduceMotionProperty = "brindletReduceMotion";

}  // namespace

void apply(Appearance appearance) {
  if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }
  const QPalette wanted = palette(appearance);
  if (QApplication::palette() == wanted) return;
  // Sets every widget's palette that has none of its own and repaints it.
  QApplication::setPalette(wanted);
}

bool reduceMotion() {
  const auto* application = QCoreApplication::instance();
  return application != nullptr && application->property(reduceMotionProperty).toBool();
}

void setReduceMotion(bool reduce) {
  if (auto* application = QCoreApplication::instance()) application->setProperty(reduceMotionProperty, reduce);
}

}  // namespace brindlet::Theme
