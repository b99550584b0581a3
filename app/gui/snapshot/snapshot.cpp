/*
 * Turns a scene's name and arguments into a PNG file. run() finds the scene and applies the
 * appearance, framed() builds the view and shows it in an off-screen frame, and a timer later has
 * picture() render that frame and encoded() turn it into bytes to write. The drawing step needs a
 * running event loop and a frame that is still alive, so the caller must hold on to what run()
 * returns.
 */
#include "gui/snapshot/snapshot.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "console/output.h"
#include "gui/snapshot/editor_scenes.h"
#include "gui/snapshot/extras_scenes.h"
#include "gui/snapshot/main_window_scenes.h"
#include "gui/snapshot/settings_scenes.h"
#include "gui/kit/palette_follower.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"

namespace brindlet::Snapshot {

namespace {

void say(const std::string& line) { console::writeLine(stdout, line); }

// The finished picture, or a sentence and a status.
struct Drawn {
  QByteArray png;
  std::string failure;
};

// Fills just one field of the result: the caller tests `failure`, and `png` stays empty whenever
// that has text.
Drawn encoded(const QImage& image) {
  if (image.isNull()) return {{}, "Couldn't draw"};
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "png").write(image)) return {{}, "Couldn't encode"};
  return {data, {}};
}

}  // namespace

const std::vector<Scene>& scenes() {
  // Built on the first call and kept until the program ends, so references to its scenes stay
  // good.
  static const std::vector<Scene> table{
      EditorScenes::editor(),
      EditorScenes::post(),
      EditorScenes::testValues(),
      MainWindowScenes::sidebar(),
      MainWindowScenes::importOffer(),
      MainWindowScenes::change(),
      SettingsScenes::accounts(),
      SettingsScenes::addAccount(),
      SettingsScenes::plugins(),
      SettingsScenes::permissions(),
      ExtrasScenes::gallery(),
      ExtrasScenes::palette(),
      ExtrasScenes::guideLarge(),
      ExtrasScenes::guideHeld(),
      ExtrasScenes::guideHeldLarge(),
  };
  return table;
}

std::string usage(const std::vector<Scene>& table) {
  std::string line = "Usage: snapshot ";
  for (const Scene& scene : table) {
    // Finds the first entry by address, so the loop must go by reference; with copies the first
    // scene would get a separator too. Two scenes read `Usage: snapshot accounts out.png |
    // add-account out.png`.
    if (&scene != &table.front()) line += " | ";
    line += scene.name + " " + scene.arguments;
  }
  return line;
}

QImage picture(QWidget& frame) {
  constexpr qreal pixelsPerPoint = 2;
  // An 820 by 900 frame gives 1640 by 1800 pixels. The ratio set below keeps painting coordinates
  // in points, so the view fills the larger image.
  QImage image(frame.size() * pixelsPerPoint, QImage::Format_ARGB32_Premultiplied);
  // An empty size or a failed allocation gives a null image, which encoded() reports.
  if (image.isNull()) return image;
  image.setDevicePixelRatio(pixelsPerPoint);
  // A new image's pixels are uninitialised, and the render below leaves some of them untouched.
  image.fill(Qt::transparent);
  // The background only where the frame fills its own (dark): clear otherwise.
  frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

std::unique_ptr<QWidget> framed(const Scene& scene, const std::vector<std::string>& arguments) {
  std::unique_ptr<QWidget> view = scene.make(arguments);
  if (!view) return nullptr;
  auto frame = std::make_unique<QWidget>();
  // Lets show() below lay out and polish the widgets as for a real window, without one appearing;
  // it must be set before that call.
  frame->setAttribute(Qt::WA_DontShowOnScreen);
  frame->setFixedSize(scene.sizeFor ? scene.sizeFor(arguments) : scene.size);
  Kit::PaletteFollower::follow(*frame, QStringLiteral("sceneBackground"), [shown = frame.get()] {
    shown->setAutoFillBackground(Theme::appearanceOf(*shown) == Theme::Appearance::dark);
  });
  auto* layout = new QVBoxLayout(frame.get());
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes the frame the view's parent, so ownership passes to the frame. Centring
  // matters where the view is smaller than the frame.
  layout->addWidget(view.release(), 0, Qt::AlignCenter);
  frame->show();
  return frame;
}

// An exact match: "Dark" and an unset variable both give the light appearance.
bool isDark(const char* appearance) { return appearance != nullptr && std::string_view(appearance) == "dark"; }

std::unique_ptr<QWidget> run(const std::vector<std::string>& arguments, const std::vector<Scene>& table, bool dark,
                             std::function<void(int status)> finish, std::chrono::milliseconds settle) {
  // A scene's name and at least one more argument are needed: `accounts` alone prints the usage
  // line.
  if (arguments.size() < 2) {
    say(usage(table));
    finish(64);
    return nullptr;
  }
  const auto scene = std::find_if(table.begin(), table.end(), [&](const Scene& s) { return s.name == arguments[0]; });
  if (scene == table.end()) {
    say("Unknown scene \u201C" + arguments[0] + "\u201D");
    finish(64);
    return nullptr;
  }
  // The view is built in the appearance it is drawn in, as the application builds its views.
  Theme::apply(dark ? Theme::Appearance::dark : Theme::Appearance::light);
  // Comes before the view is built, so that its text is measured at this size from the start.
  if (scene->textPoints) Theme::pinPictureFontAt(*scene->textPoints);
  std::unique_ptr<QWidget> frame = framed(*scene, arguments);
  // The path's index is checked against what was given: with pathArgument 2 and two arguments, 2
  // >= 2 ends here with 64 and no message. The frame, already built by then, is destroyed on
  // return.
  if (!frame || scene->pathArgument >= arguments.size()) {
    finish(64);
    return nullptr;
  }
  // Copied, because the timer's step runs after this call has returned and `arguments` may be
  // gone.
  const std::string path = arguments[scene->pathArgument];
  // The frame is also the timer's context object: destroying it early cancels the step, so the raw
  // pointer can't dangle, but `finish` is then not called. `finish` is moved only here, after the
  // early returns that use it.
  QTimer::singleShot(settle, frame.get(), [shown = frame.get(), path, finish = std::move(finish)] {
    const Drawn drawn = encoded(picture(*shown));
    if (!drawn.failure.empty()) {
      say(drawn.failure);
      return finish(1);
    }
    try {
      // The size is passed explicitly because PNG data contains zero bytes, which would cut short
      // a view made from the pointer alone.
      AtomicFile::write(path, std::string_view(drawn.png.constData(), static_cast<std::size_t>(drawn.png.size())));
    } catch (const BrindletError&) {
      say("Couldn't write " + path);
      return finish(1);
    }
    say("Wrote " + path);
    finish(0);
  });
  return frame;
}

}  // namespace brindlet::Snapshot
