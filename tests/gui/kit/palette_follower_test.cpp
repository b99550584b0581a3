// What a view sets from the theme is set again on each palette change; a later follower of the
// same role on the widget replaces the earlier one and leaves the widget's other children be.
#include <gtest/gtest.h>

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "gui/gui_application.h"
#include "gui/kit/palette_follower.h"

namespace brindlet {
namespace {

TEST(PaletteFollower, ALaterFollowerOfTheRoleReplacesTheEarlierOneOnly) {
  testing::ensureGuiApplication();
  QWidget widget;
  // Another child that happens to have the role's name.
  const QPointer<QObject> namesake = new QObject(&widget);
  namesake->setObjectName(QStringLiteral("tint"));
  int earlier = 0;
  int later = 0;
  Kit::PaletteFollower::follow(widget, QStringLiteral("tint"), [&] { ++earlier; });
  Kit::PaletteFollower::follow(widget, QStringLiteral("tint"), [&] { ++later; });
  EXPECT_FALSE(namesake.isNull());
  EXPECT_EQ(widget.findChildren<Kit::PaletteFollower*>().size(), 1);

  widget.setPalette(QPalette(Qt::darkBlue));
  EXPECT_EQ(earlier, 1) << "run once, when it was made";
  EXPECT_EQ(later, 2);
}

}  // namespace
}  // namespace brindlet
