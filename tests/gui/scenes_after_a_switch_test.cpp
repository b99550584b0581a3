// Every scene drawn after the appearance has switched away and back looks as it does drawn
// fresh in that appearance: nothing keeps a colour of the appearance it was built in. The same
// for the desktop's font: a scene drawn after the text grew and shrank back looks as drawn fresh
// at each size, so no view keeps a size, a width or a height of the font it was built in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_application.h"
#include "gui/switch_appearance.h"
#include "core/main_window/activity_model.h"
#include "gui/main_window/activity_view.h"
#include "gui/snapshot/preview_session.h"
#include "gui/snapshot/snapshot.h"
#include "gui/theme/appearance.h"
#include "gui/theme/fonts.h"

namespace brindlet {
namespace {

using Theme::Appearance;
using testing::switchTo;

// Runs of the scene's one macro, the newest failed with its steps, and that run selected.
std::unique_ptr<QWidget> activityScene(const std::vector<std::string>&) {
  constexpr QSize size{640, 360};
  Macro macro = exampleMacro("hotkey");
  auto scene = std::make_unique<PreviewScene>(std::vector<Macro>{macro}, size);
  AppModel& model = scene->model();
  // One time for every drawing, so the rows' times are the same.
  static const auto now = std::chrono::system_clock::now();
  for (const RunStatus status : {RunStatus::success, RunStatus::failed}) {
    RunRecord run;
    run.id = Uuid::random();
    run.macroID = macro.id;
    run.macroName = macro.name;
    run.trigger = "Manual";
    run.startedAt = now;
    run.endedAt = now + std::chrono::milliseconds(40);
    run.status = status;
    StepLog step;
    step.name = "notify";
    step.label = "Say hello";
    step.indent = 1;
    step.status = status;
    step.message = "Couldn't show it";
    run.steps.push_back(step);
    if (status == RunStatus::failed) run.error = "The step failed";
    model.record(run);
  }
  auto* view = new ActivityView(model, scene.get());
  scene->setView(view);
  QTreeView& list = view->list();
  const QModelIndex newest = list.model()->index(0, 0);
  list.expand(newest);
  list.setCurrentIndex(newest);
  return scene;
}

struct Case {
  Snapshot::Scene scene;
  std::vector<std::string> arguments;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Snapshot::Scene& scene : Snapshot::scenes()) {
    std::vector<std::string> arguments{scene.name};
    if (scene.name == "editor") arguments.insert(arguments.end(), {"hotkey", "out.png", "open"});
    else arguments.emplace_back("out.png");
    all.push_back({scene, arguments});
  }
  all.push_back({{.name = "activity", .size = QSize(640, 360), .make = activityScene}, {"activity", "out.png"}});
  return all;
}

// The frame's picture once it no longer changes between two turns of the event loop (pictures
// and rows arrive a moment after the view is made).
QImage settled(QWidget& frame) {
  QImage last = Snapshot::picture(frame);
  int unchanged = 0;
  for (int turn = 0; turn < 200 && unchanged < 3; ++turn) {
    QTest::qWait(20);
    QImage now = Snapshot::picture(frame);
    unchanged = now == last ? unchanged + 1 : 0;
    last = std::move(now);
  }
  return last;
}

// How much of two pictures differs beyond anti-aliasing: the share of pixels with a channel
// further apart than a small step, and the rectangle they lie in.
struct Difference {
  double share = 0;
  QRect where;
};

Difference difference(const QImage& one, const QImage& other) {
  if (one.size() != other.size()) return {1, one.rect()};
  const QImage a = one.convertToFormat(QImage::Format_ARGB32);
  const QImage b = other.convertToFormat(QImage::Format_ARGB32);
  constexpr int step = 24;
  long differing = 0;
  QRect where;
  for (int y = 0; y < a.height(); ++y) {
    const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = left[x], q = right[x];
      const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                std::abs(qAlpha(p) - qAlpha(q))});
      if (off <= step) continue;
      ++differing;
      where |= QRect(x, y, 1, 1);
    }
  }
  return {static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height()), where};
}

std::string described(const Difference& d) {
  return std::to_string(d.share * 100) + " % of the pixels, within " + std::to_string(d.where.x()) + "," +
         std::to_string(d.where.y()) + " " + std::to_string(d.where.width()) + "x" + std::to_string(d.where.height());
}

// A differing share this small is an edge anti-aliased a little differently; a symbol or a word
// left in the other appearance's colour is more.
constexpr double allowedShare = 0.00001;

QImage freshPicture(const Case& c, Appearance appearance) {
  switchTo(appearance);
  const auto frame = Snapshot::framed(c.scene, c.arguments);
  return frame ? settled(*frame) : QImage();
}

// A focused field's text cursor stays shown while it lives: a blinking one is caught in either
// phase, and the pictures would differ by it.
class SteadyCursor {
 public:
  SteadyCursor() : flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    QGuiApplication::styleHints()->setCursorFlashTime(0);
  }
  ~SteadyCursor() { QGuiApplication::styleHints()->setCursorFlashTime(flashTime_); }
  SteadyCursor(const SteadyCursor&) = delete;
  SteadyCursor& operator=(const SteadyCursor&) = delete;

 private:
  int flashTime_;
};

TEST(ScenesAfterASwitch, LookAsTheyDoDrawnFresh) {
  testing::ensureGuiApplication();
  const SteadyCursor steady;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.scene.name);
    const QImage freshLight = freshPicture(c, Appearance::light);
    const QImage freshDark = freshPicture(c, Appearance::dark);
    ASSERT_FALSE(freshDark.isNull());
    const auto frame = Snapshot::framed(c.scene, c.arguments);
    ASSERT_NE(frame, nullptr);
    settled(*frame);
    switchTo(Appearance::light);
    const QImage switchedLight = settled(*frame);
    const Difference light = difference(switchedLight, freshLight);
    switchTo(Appearance::dark);
    const QImage switchedDark = settled(*frame);
    const Difference dark = difference(switchedDark, freshDark);
    EXPECT_LE(light.share, allowedShare) << "dark, then light: " << described(light);
    EXPECT_LE(dark.share, allowedShare) << "dark, light, then dark again: " << described(dark);
  }
  switchTo(Appearance::light);
}

// The pictures' font at another size, as the desktop's font changing while the scene is open.
void setTextPixels(int pixels) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  Theme::setApplicationFont(font);
}

QImage freshPicture(const Case& c, int textPixels) {
  setTextPixels(textPixels);
  const auto frame = Snapshot::framed(c.scene, c.arguments);
  return frame ? settled(*frame) : QImage();
}

TEST(ScenesAfterAFontChange, LookAsTheyDoDrawnFresh) {
  testing::ensureGuiApplication();
  const SteadyCursor steady;
  switchTo(Appearance::light);
  // The pictures' body, and one about 1.3 times as large (10 and 13 points): as large as every
  // scene's frame still holds its view, so that a view is never squeezed below its least size.
  constexpr int usual = 13, larger = 17;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.scene.name);
    const QImage freshLarger = freshPicture(c, larger);
    const QImage freshUsual = freshPicture(c, usual);
    ASSERT_FALSE(freshUsual.isNull());
    const auto frame = Snapshot::framed(c.scene, c.arguments);
    ASSERT_NE(frame, nullptr);
    settled(*frame);
    setTextPixels(larger);
    const Difference grown = difference(settled(*frame), freshLarger);
    setTextPixels(usual);
    const Difference shrunk = difference(settled(*frame), freshUsual);
    EXPECT_LE(grown.share, allowedShare) << "grown: " << described(grown);
    EXPECT_LE(shrunk.share, allowedShare) << "grown, then back: " << described(shrunk);
  }
  Theme::pinPictureFont();
}

}  // namespace
}  // namespace brindlet
