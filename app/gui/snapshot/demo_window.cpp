#include "gui/snapshot/demo_window.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "base/app_info.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/editor/macro_inspector.h"
#include "gui/fields/app_images.h"
#include "gui/main_window/main_window_view.h"
#include "gui/scenes/editor_hosting.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/appearance.h"
#include "stores/user_defaults.h"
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
  DemoWindow(const std::filesystem::path& icons, bool dark)
      : scene_(new PreviewScene(demoMacros(), windowSize)),
        // The editor's tip reads the person's settings, as the application's does; nothing here
        // writes them, since the window takes no input.
        hosting_(scene_->model(), scene_->model().defaults()) {
    Theme::apply(dark ? Theme::Appearance::dark : Theme::Appearance::light);
    rememberApps(icons, hosting_.appImages());
    AppModel& model = scene_->model();
    model.editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = model.macros().back().id});
    HostedViews views{
        .editor = [this](AppModel& app, const Uuid& id, QWidget* parent) -> QWidget* {
          const std::optional<Binding<Macro>> macro = app.binding(id);
          if (!macro) return new QWidget(parent);
          return new MacroEditorView(app, *macro, hosting_.seams(), parent);
        },
        .inspector = [](AppModel& app, const Uuid& id, QWidget* parent) -> QWidget* {
          const std::optional<Binding<Macro>> macro = app.binding(id);
          if (!macro) return new QWidget(parent);
          return new MacroInspector(app, *macro, parent);
        }};
    scene_->setView(new MainWindowView(model, std::move(views), scene_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scene_);
    setFixedSize(windowSize);
  }
  // The views go before the hosting they were made with.
  ~DemoWindow() override { delete scene_; }

 private:
  PreviewScene* scene_;
  EditorHosting hosting_;
};

}  // namespace

const std::vector<App>& apps() {
  static const std::vector<App> two{{"com.slack.Slack", "Slack"}, {"io.github.Figma_Linux.figma_linux", "Figma"}};
  return two;
}

QImage asAppIcon(const QImage& picture) {
  if (picture.hasAlphaChannel() && picture.width() > 1 && picture.height() > 1 && picture.pixelColor(1, 1).alphaF() < 0.5) {
    return picture;
  }
  QImage icon(appIconSide, appIconSide, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  const double margin = appIconSide * 0.1;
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
  auto window = std::make_unique<DemoWindow>(arguments.empty() ? std::filesystem::path() : std::filesystem::path(arguments.front()), dark);
  window->setWindowTitle(QString::fromUtf8(AppInfo::name.data(), static_cast<qsizetype>(AppInfo::name.size())));
  window->setAttribute(Qt::WA_TransparentForMouseEvents);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace brindlet::Demo
