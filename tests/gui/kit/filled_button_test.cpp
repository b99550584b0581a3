// The brand-filled button takes the brand colour of the appearance the window is in, each time
// the appearance switches, and keeps white text on it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/gui_application.h"
#include "gui/kit/filled_button.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

using Theme::Appearance;

TEST(FilledButton, FollowsTheAppearanceWhenItSwitches) {
  testing::ensureGuiApplication();
  Theme::apply(Appearance::light);
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Run"), &window);
  Kit::fillWithBrand(*button);
  Kit::fillWithBrand(*button);  // twice is once
  for (const Appearance appearance : {Appearance::dark, Appearance::light, Appearance::dark}) {
    Theme::apply(appearance);
    QCoreApplication::sendPostedEvents();  // windows learn of a new palette from a posted event
    EXPECT_EQ(button->palette().color(QPalette::Button), Theme::color(Theme::ThemeColor::brand, appearance));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(Theme::appearanceOf(*button), appearance);
  }
  Theme::apply(Appearance::light);
}

}  // namespace
}  // namespace brindlet
