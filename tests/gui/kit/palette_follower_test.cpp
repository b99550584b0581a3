// What a view sets from the theme is set again on each palette change; a later follower of the
// same role on the widget replaces the earlier one and leaves the widget's other children be.
// A follower whose view makes its children again on a new palette or style waits until Qt has
// told every widget of the change: Qt tells them from a list it took first, and a child deleted
// before its turn would be reached after it is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "gui/gui_application.h"
#include "gui/kit/palette_follower.h"
#include "gui/theme/appearance.h"
#include "gui/theme/themed_style.h"

namespace brindlet {
namespace {

using Kit::PaletteFollower;
using Theme::Appearance;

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

// Every object Qt has told of a change of the given kind, since it was made.
class Told final : public QObject {
 public:
  explicit Told(QEvent::Type kind) : kind_(kind) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == kind_) told_.insert(watched);
    return false;
  }
  bool all(const std::vector<QPointer<QWidget>>& widgets) const {
    for (const auto& widget : widgets) {
      if (!told_.contains(widget.data())) return false;
    }
    return true;
  }

 private:
  QEvent::Type kind_;
  std::set<QObject*> told_;
};

struct Change {
  const char* name;
  QEvent::Type told;  // what each widget is told
  std::function<void()> make;
};

TEST(PaletteFollower, OneThatMakesItsChildrenAgainRunsOnceEveryWidgetIsTold) {
  testing::ensureGuiApplication();
  Theme::apply(Appearance::light);
  const std::vector<Change> changes{
      {"a new style", QEvent::StyleChange, [] { QApplication::setStyle(new Theme::ThemedStyle); }},
      {"a new palette", QEvent::PaletteChange, [] { Theme::apply(Appearance::dark); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Theme::apply(Appearance::light);
    QWidget window;
    std::vector<QPointer<QWidget>> views;
    std::unique_ptr<Told> told;
    int runs = 0;
    int runsBeforeAllWereTold = 0;
    for (int i = 0; i < 4; ++i) {
      auto* view = new QWidget(&window);
      views.emplace_back(view);
      PaletteFollower::follow(
          *view, QStringLiteral("children"),
          [&, view] {
            ++runs;
            if (told && !told->all(views)) ++runsBeforeAllWereTold;
            qDeleteAll(view->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
            new QLabel(QStringLiteral("made again"), view);
          },
          PaletteFollower::Timing::onceAllAreTold);
    }
    window.show();
    runs = 0;
    told = std::make_unique<Told>(change.told);
    change.make();
    QTRY_COMPARE(runs, static_cast<int>(views.size()));
    EXPECT_EQ(runsBeforeAllWereTold, 0);
    for (const auto& view : views) EXPECT_EQ(view->findChildren<QLabel*>().size(), 1);
  }
  Theme::apply(Appearance::light);
}

TEST(PaletteFollower, AViewGoneBeforeItsTurnIsNotDrawn) {
  testing::ensureGuiApplication();
  Theme::apply(Appearance::light);
  int runs = 0;
  auto view = std::make_unique<QWidget>();
  PaletteFollower::follow(*view, QStringLiteral("children"), [&] { ++runs; }, PaletteFollower::Timing::onceAllAreTold);
  QEvent change(QEvent::PaletteChange);
  QApplication::sendEvent(view.get(), &change);
  QApplication::sendEvent(view.get(), &change);  // two changes before the turn: one run
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(runs, 2);
  QApplication::sendEvent(view.get(), &change);
  view.reset();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(runs, 2);
}

// What a run sets on the widget itself raises a change of its own: that one is not followed.
TEST(PaletteFollower, ARunThatSetsItsWidgetsPaletteRunsOncePerChange) {
  testing::ensureGuiApplication();
  Theme::apply(Appearance::light);
  int runs = 0;
  QWidget view;
  PaletteFollower::follow(
      view, QStringLiteral("ownPalette"),
      [&] {
        ++runs;
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, runs % 2 == 0 ? QColor(10, 20, 30) : QColor(30, 20, 10));
        view.setPalette(palette);
      },
      PaletteFollower::Timing::onceAllAreTold);
  QEvent change(QEvent::PaletteChange);
  QApplication::sendEvent(&view, &change);
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace brindlet
