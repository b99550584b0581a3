// The editor tip on screen: it follows its setting, and its close button writes false.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "gui/editor/editor_tip.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

TEST(EditorTip, ShowsWhileTheSettingSaysAndItsCloseButtonWritesFalse) {
  testing::ensureGuiApplication();
  bool stored = false;
  QWidget page;
  auto* tip = new EditorTip(Binding<bool>([&] { return stored; }, [&](const bool& shown) { stored = shown; }), &page);
  page.show();
  EXPECT_FALSE(tip->isVisible());
  stored = true;
  tip->refresh();
  EXPECT_TRUE(tip->isVisible());
  QTest::mouseClick(tip->findChild<QAbstractButton*>(QStringLiteral("dismiss")), Qt::LeftButton);
  EXPECT_FALSE(stored);
  EXPECT_FALSE(tip->isVisible());
}

}  // namespace
}  // namespace brindlet
