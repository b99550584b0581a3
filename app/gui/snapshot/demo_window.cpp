#include "gui/snapshot/demo_window.h"

#include <algorithm>

#include "base/app_info.h"
#include "gui/main_window/main_window_view.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/appearance.h"
#include "templates/macro_building.h"
#include "templates/macro_template.h"

namespace brindlet::Demo {

namespace {

constexpr QSize size{1120, 720};

// The example's macro, switched on, in the example's colour.
Macro example(std::string_view id) {
  Macro macro = exampleMacro(id);
  const auto& all = MacroTemplate::all();
  const auto entry = std::find_if(all.begin(), all.end(), [&](const MacroTemplate& t) { return t.id == id; });
  if (entry != all.end()) macro.color = entry->tint;
  macro.isEnabled = true;
  return macro;
}

std::vector<Macro> macros() {
  std::vector<Macro> list;
  for (const char* id : {"quickNote", "joinMeeting", "paid", "fileScreenshots", "onACall", "focusTimer", "sortDownloads"}) {
    list.push_back(example(id));
  }
  Macro morning = example("morning");
  morning.actions = {
      MacroBuilding::step("openApp", "open1", {{"app", Value(apps()[0].id)}, {"activate", Value(false)}}),
      MacroBuilding::step("openApp", "open2", {{"app", Value(apps()[1].id)}, {"activate", Value(false)}}),
      MacroBuilding::step("openURL", "url1", {{"url", Value("https://mail.google.com")}}),
  };
  list.push_back(std::move(morning));
  return list;
}

}  // namespace

const std::vector<App>& apps() {
  static const std::vector<App> two{{"com.slack.Slack", "Slack"}, {"io.github.Figma_Linux.figma_linux", "Figma"}};
  return two;
}

std::unique_ptr<QWidget> open(const std::vector<std::string>& arguments) {
  const bool dark = std::find(arguments.begin(), arguments.end(), "dark") != arguments.end();
  Theme::apply(dark ? Theme::Appearance::dark : Theme::Appearance::light);
  const std::vector<Macro> shown = macros();
  auto window = std::make_unique<PreviewScene>(shown, size);
  window->model().editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = shown.back().id});
  window->setView(new MainWindowView(window->model(), {}, window.get()));
  window->setWindowTitle(QString::fromUtf8(AppInfo::name.data(), static_cast<qsizetype>(AppInfo::name.size())));
  window->setAttribute(Qt::WA_TransparentForMouseEvents);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace brindlet::Demo
