/*
 * Composes the real main window over a preview filled with fixed example macros. The open function
 * reads the theme and the icon folder from the arguments and makes the window, whose constructor
 * sets the theme, makes the scene, registers the apps' names and icons, selects the last macro and
 * then adds the view. The last macro's steps and the icon lookup both read the list from apps(),
 * so ids, names and pictures agree.
 */
#include "gui/snapshot/demo_window.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "base/app_info.h"
#include "gui/fields/app_images.h"
#include "gui/main_window/main_window_view.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/appearance.h"
#include "templates/macro_building.h"
#include "templates/macro_template.h"

namespace brindlet::Demo {

namespace {

constexpr QSize windowSize{1120, 720};
constexpr int appIconSide = 256;

// The example's macro, switched on, in the example's colour.
Macro enabledExample(std::string_view id) {
  Macro macro = exampleMacro(id);
  const auto& all = MacroTemplate::all();
  const auto entry = std::find_if(all.begin(), all.end(), [&](const MacroTemplate& t) { return t.id == id; });
  // An id without an entry among the templates keeps the colour exampleMacro gave it.
  if (entry != all.end()) macro.color = entry->tint;
  macro.isEnabled = true;
  return macro;
}

std::vector<Macro> demoMacros() {
  std::vector<Macro> list;
  for (const char* id : {"quickNote", "joinMeeting", "paid", "fileScreenshots", "onACall", "focusTimer", "sortDownloads"}) {
    list.push_back(enabledExample(id));
  }
  Macro morning = enabledExample("morning");
  // Replaces the steps the example came with. The first two take apps()[0] and apps()[1], so that
  // list must hold at least two entries.
  morning.actions = {
      MacroBuilding::step("openApp", "open1", {{"app", Value(apps()[0].id)}, {"activate", Value(false)}}),
      MacroBuilding::step("openApp", "open2", {{"app", Value(apps()[1].id)}, {"activate", Value(false)}}),
      MacroBuilding::step("openURL", "url1", {{"url", Value("https://mail.google.com")}}),
  };
  list.push_back(std::move(morning));
  return list;
}

// The preview with the main window over it, its editor showing apps as the demo names them.
class DemoWindow final : public QWidget {
 public:
  DemoWindow(const std::filesystem::path& icons, bool dark) {
    Theme::apply(dark ? Theme::Appearance::dark : Theme::Appearance::light);
    auto* scene = new PreviewScene(demoMacros(), windowSize);
    // Done before the view is made, so the names and icons are there when it first looks for them.
    rememberApps(icons, scene->session().images());
    AppModel& model = scene->model();
    // demoMacros adds the morning macro last, so back() is the one to select; a macro appended
    // after it would be selected instead.
    model.editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = model.macros().back().id});
    scene->setView(new MainWindowView(model, scene->session().views(), {}, scene));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scene);
    setFixedSize(windowSize);
  }
};

}  // namespace

const std::vector<App>& apps() {
  static const std::vector<App> two{{"com.slack.Slack", "Slack"}, {"io.github.Figma_Linux.figma_linux", "Figma"}};
  return two;
}

QImage asAppIcon(const QImage& picture) {
  // The pixel one step in from the corner decides: alpha below 0.5 there means the picture has a
  // shape of its own. The size checks keep that pixel inside the image; a picture only one pixel
  // wide or high is drawn into the square instead.
  if (picture.hasAlphaChannel() && picture.width() > 1 && picture.height() > 1 && picture.pixelColor(1, 1).alphaF() < 0.5) {
    return picture;
  }
  QImage icon(appIconSide, appIconSide, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  const double margin = appIconSide * 0.1;
  // With a side of 256 the margin is 25.6, the square 204.8 and the corner radius 46.08. A picture
  // that isn't square is stretched to fill it.
  const QRectF inside(margin, margin, appIconSide - 2 * margin, appIconSide - 2 * margin);
  const double radius = inside.width() * 0.225;
  QPainterPath rounded;
  rounded.addRoundedRect(inside, radius, radius);
  QPainter painter(&icon);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter.setClipPath(rounded);
  painter.drawImage(inside, picture);
  painter.end();
  return icon;
}

void rememberApps(const std::filesystem::path& folder, AppImages& images) {
  for (const App& app : apps()) {
    const std::filesystem::path file = folder / (app.id + ".png");
    const QImage picture(QString::fromStdString(file.string()));
    if (picture.isNull()) {
      images.catalog().remember(app.id, app.name, std::nullopt);
      continue;
    }
    images.catalog().remember(app.id, app.name, file.string());
    images.remember(app.id, QIcon(QPixmap::fromImage(asAppIcon(picture))));
  }
}

std::unique_ptr<QWidget> open(const std::vector<std::string>& arguments) {
  const bool dark = std::find(arguments.begin(), arguments.end(), "dark") != arguments.end();
  // Without arguments the folder is the empty path, so the pictures are looked for in the working
  // directory.
  auto window = std::make_unique<DemoWindow>(arguments.empty() ? std::filesystem::path() : std::filesystem::path(arguments.front()), dark);
  window->setWindowTitle(QString::fromUtf8(AppInfo::name.data(), static_cast<qsizetype>(AppInfo::name.size())));
  window->setAttribute(Qt::WA_TransparentForMouseEvents);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace brindlet::Demo
