// What is asked for while the editor window is closed (an offer to review, the update's notes)
// opens over it once it comes forward, and the review's count follows the offers that arrive
// and are decided while it is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "app/app_fixture.h"
#include "base/atomic_file.h"
#include "exchange/macro_exchange.h"
#include "gui/extras/update_view.h"
#include "gui/gui_application.h"
#include "gui/shown_widget.h"
#include "gui/main_window/review_sheet.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/windows/editor_window.h"

namespace brindlet {
namespace {

using testing::shownWidget;

class ClosedWindow : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  ~ClosedWindow() override {
    scenes.reset();
    testing::runPostedEvents();
  }

  // The application with its editor window opened once and closed again.
  AppModel& closedAfterShowing() {
    defaults->set("hasOnboarded", Value(true));
    AppModel& app = start();
    scenes = std::make_unique<BrindletApp>(app, defaults, serviceThread());
    scenes->showEditor();
    testing::runPostedEvents();
    scenes->editor()->close();
    EXPECT_FALSE(scenes->editor()->isVisible());
    return app;
  }

  std::filesystem::path shared(const std::string& name) {
    Macro macro;
    macro.name = name;
    const std::filesystem::path file = support / (name + ".brindlet");
    AtomicFile::write(file, MacroExchange::exportMacro(macro));
    return file;
  }

  static std::string from() {
    return shownWidget<ReviewSheet>()->findChild<QLabel*>(QStringLiteral("from"))->text().toStdString();
  }

  std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(support / "defaults.json");
  std::unique_ptr<BrindletApp> scenes;
};

TEST_F(ClosedWindow, AnOfferBringsTheWindowForwardWithItsReviewAndTheCountFollowsTheQueue) {
  AppModel& app = closedAfterShowing();
  app.offers().offerImport(shared("One"));
  ASSERT_TRUE(until([] { return shownWidget<ReviewSheet>() != nullptr; }));
  EXPECT_TRUE(scenes->editor()->isVisible());
  EXPECT_EQ(from(), "From One.brindlet");

  app.offers().offerImport(shared("Two"));
  app.offers().offerImport(shared("Three"));
  ASSERT_TRUE(until([&] { return app.offers().waitingImports().size() == 3; }));
  EXPECT_EQ(from(), "From One.brindlet  \u00B7  1 of 3 waiting");

  // Closing the window with the review open, then bringing it forward: the review is still there.
  scenes->editor()->close();
  scenes->showEditor();
  ASSERT_TRUE(until([] { return shownWidget<ReviewSheet>() != nullptr; }));

  app.offers().decide(*app.offers().pendingImport(), false);
  ASSERT_TRUE(until([&] { return shownWidget<ReviewSheet>() != nullptr && app.offers().pendingImport()->macro.name == "Two"; }));
  EXPECT_EQ(from(), "From Two.brindlet  \u00B7  1 of 2 waiting");
}

TEST_F(ClosedWindow, SeeWhatsNewOpensTheUpdateSheetOverTheWindowItBringsForward) {
  defaults->set("FakeUpdate", Value(true));
  closedAfterShowing();
  scenes->showSettings();
  auto* whatsNew = shownWidget<QPushButton>(QStringLiteral("seeWhatsNew"));
  ASSERT_NE(whatsNew, nullptr);
  whatsNew->click();
  ASSERT_TRUE(until([] { return shownWidget<UpdateView>() != nullptr; }));
  EXPECT_TRUE(scenes->editor()->isVisible());
}

}  // namespace
}  // namespace brindlet
