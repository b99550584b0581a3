// The main window's middle and the inspector while no macro is being edited: every line of their
// explanations shows whole, at the narrow and the wide sizes they are given.
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "app/app_fixture.h"
#include "gui/clipped_labels.h"
#include "gui/gui_application.h"
#include "gui/main_window/no_macro_selected.h"

namespace brindlet {
namespace {

class NoMacroSelectedTest : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
};

TEST_F(NoMacroSelectedTest, ItsExplanationsShowEveryLine) {
  NoMacroSelected middle(start().editor());
  QWidget inspector;
  auto* column = new QVBoxLayout(&inspector);
  column->addWidget(noMacroInspector(&inspector));
  for (const QSize size : {QSize(260, 420), QSize(700, 500)}) {
    for (QWidget* face : {static_cast<QWidget*>(&middle), &inspector}) {
      face->resize(size);
      face->show();
    }
    testing::runPostedEvents();  // the layouts settle over a few turns of the event loop, as on screen
    EXPECT_EQ(testing::squeezedLabels(middle), std::vector<std::string>()) << size.width();
    EXPECT_EQ(testing::squeezedLabels(inspector), std::vector<std::string>()) << size.width();
  }
}

}  // namespace
}  // namespace brindlet
