// The first-run guide's shortcut page with a shortcut the desktop or another app holds: the guide
// gives the shortcut back as it goes, which changes what the desktop refuses, and that change
// must never reach a view being destroyed, whichever way the page is left. And every page, that
// one too, at the desktop's font from 8 to 16 points: each text whole, none over another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "catalogue/hotkey.h"
#include "core/extras/onboarding_guide.h"
#include "gui/extras/choice_row.h"
#include "gui/extras/onboarding_view.h"
#include "gui/fields/hotkey_field.h"
#include "gui/application_font.h"
#include "gui/gui_application.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/shown_widget.h"

namespace brindlet {
namespace {

using testing::shownWidget;

class GuideHeldShortcut : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // The guide at its shortcut page with Ctrl+Alt+T recorded, which the desktop refuses.
  OnboardingView* guideWithAHeldShortcut() {
    refusedShortcut = "\u2325\u2318T";
    app = &start();
    scenes = std::make_unique<BrindletApp>(*app, app->defaults(), serviceThread());
    scenes->showEditor();
    if (!until([] { return shownWidget<OnboardingView>() != nullptr; })) return nullptr;
    auto* view = shownWidget<OnboardingView>();
    auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
    right->click();
    right->click();
    auto* hotkey = view->findChild<HotkeyField*>();
    for (QWidget* widget = hotkey; widget != nullptr; widget = widget->parentWidget()) {
      if (auto* row = qobject_cast<ChoiceRow*>(widget)) QTest::mouseClick(row, Qt::LeftButton);
    }
    hotkey->recordButton()->click();
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    return view->findChild<OnboardingGuide*>()->shortcutProblem() ? view : nullptr;
  }

  AppModel* app = nullptr;
  std::unique_ptr<BrindletApp> scenes;
};

// One way of leaving the page; `endsTheGuide` when it is the person's own end of the guide.
struct Leaving {
  const char* way;
  std::function<void(OnboardingView&, std::unique_ptr<BrindletApp>&)> leave;
  bool endsTheGuide;
};

void click(OnboardingView& view, const char* name) { view.findChild<QPushButton*>(QString::fromUtf8(name))->click(); }

const std::vector<Leaving>& leavings() {
  static const std::vector<Leaving> all{
      {"BackBackSkip",
       [](OnboardingView& view, std::unique_ptr<BrindletApp>&) {
         click(view, "left");
         click(view, "left");
         click(view, "left");
       },
       true},
      // Escape leaves the guide where it is; the program's end then closes it.
      {"EscapeThenQuit",
       [](OnboardingView& view, std::unique_ptr<BrindletApp>& scenes) {
         QTest::keyClick(&view, Qt::Key_Escape);
         EXPECT_TRUE(view.isVisible());
         scenes.reset();
       },
       false},
      // The tray's Quit and SIGTERM end the same way: the windows go with the guide on its page.
      {"Quit", [](OnboardingView&, std::unique_ptr<BrindletApp>& scenes) { scenes.reset(); }, false},
  };
  return all;
}

class GuideHeldShortcutLeft : public GuideHeldShortcut, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GuideHeldShortcutLeft, EndsTheGuideCleanlyAndGivesTheShortcutBack) {
  const Leaving& leaving = leavings()[GetParam()];
  OnboardingView* view = guideWithAHeldShortcut();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(app->shortcuts().conflicts().empty());
  QPointer<OnboardingView> shown(view);
  leaving.leave(*view, scenes);
  testing::runPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull());
  EXPECT_TRUE(app->shortcuts().conflicts().empty()) << "the shortcut is given back";
  EXPECT_EQ(app->session().showOnboarding(), !leaving.endsTheGuide);
}

// What is wrong with the texts the page shows: a label shorter than its words need, a text outside
// a box around it, or two texts over each other; empty when nothing is.
std::string faultsOfTexts(QWidget& page) {
  std::vector<QWidget*> texts;
  for (QWidget* widget : page.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&page)) continue;
    auto* label = qobject_cast<QLabel*>(widget);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if ((label != nullptr && !label->text().isEmpty()) || (button != nullptr && !button->text().isEmpty())) {
      texts.push_back(widget);
    }
  }
  std::string faults;
  const auto name = [](QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    return (label != nullptr ? label->text() : qobject_cast<QAbstractButton*>(widget)->text()).left(30).toStdString();
  };
  const auto box = [&page](QWidget* widget) { return QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size()); };
  for (QWidget* text : texts) {
    const int needed = text->hasHeightForWidth() ? text->heightForWidth(text->width()) : text->sizeHint().height();
    if (text->height() < needed) {
      faults += "\"" + name(text) + "\" is " + std::to_string(text->height()) + " of " + std::to_string(needed) + " px; ";
    }
    for (QWidget* around = text->parentWidget(); around != &page; around = around->parentWidget()) {
      if (!box(around).contains(box(text))) faults += "\"" + name(text) + "\" passes its box's edge; ";
    }
  }
  for (std::size_t one = 0; one < texts.size(); ++one) {
    for (std::size_t other = one + 1; other < texts.size(); ++other) {
      if (texts[one]->isAncestorOf(texts[other]) || texts[other]->isAncestorOf(texts[one])) continue;
      if (box(texts[one]).intersects(box(texts[other]))) {
        faults += "\"" + name(texts[one]) + "\" over \"" + name(texts[other]) + "\"; ";
      }
    }
  }
  return faults;
}

class GuideAtTheDesktopsFont : public GuideHeldShortcut, public ::testing::WithParamInterface<int> {};

TEST_P(GuideAtTheDesktopsFont, EveryPageShowsItsTextsWhole) {
  {
    const qreal points = GetParam();
    testing::ApplicationFont font(QStringLiteral("DejaVu Sans"), points);
    OnboardingView* view = guideWithAHeldShortcut();
    ASSERT_NE(view, nullptr);
    auto* guide = view->findChild<OnboardingGuide*>();
    auto* pages = view->findChild<QStackedWidget*>();
    auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
    const auto settled = [&] {
      testing::runPostedEvents();
      QCoreApplication::processEvents();
    };
    const auto check = [&](const char* shown) {
      settled();
      SCOPED_TRACE(shown);
      EXPECT_EQ(faultsOfTexts(*pages->currentWidget()), "");
      EXPECT_EQ(faultsOfTexts(*view->findChild<QPushButton*>(QStringLiteral("left"))->parentWidget()), "");
    };
    check("the shortcut page, its shortcut held");
    auto* held = view->findChild<QWidget*>(QStringLiteral("shortcutHeld"));
    ASSERT_TRUE(held->isVisible());
    guide->back();
    check("what it does");
    guide->back();
    check("welcome");
    right->click();
    right->click();
    right->click();
    ASSERT_TRUE(until([&] { return guide->page() == OnboardingGuide::lastPage; }));
    check("the macro made");
    // Made with the shortcut held, the page promises it nowhere.
    auto* sentence = view->findChild<QLabel*>(QStringLiteral("sentence"));
    EXPECT_TRUE(until([&] { return sentence->text().contains(QStringLiteral("is already used by the desktop")); }));
    EXPECT_FALSE(sentence->text().contains(QStringLiteral("When you press"))) << sentence->text().toStdString();
    check("the macro made with its shortcut held");
    scenes.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Points, GuideAtTheDesktopsFont, ::testing::Values(8, 10, 14, 16));

INSTANTIATE_TEST_SUITE_P(EveryWay, GuideHeldShortcutLeft, ::testing::Range<std::size_t>(0, 3),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(leavings()[info.param].way);
                         });

}  // namespace
}  // namespace brindlet
