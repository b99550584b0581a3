#include "gui/snapshot/sidebar_scene.h"

#include <chrono>

#include "gui/main_window/main_window_view.h"
#include "gui/snapshot/preview_session.h"
#include "templates/macro_template.h"
#include "templates/samples.h"

namespace brindlet::Scenes {

namespace {

constexpr QSize size{1000, 640};

// The failure alert, the two samples (hello pinned), a shortcut and a timed macro in "Work"
// (the timed one snoozed for an hour), and an agent's macro in "AI".
std::vector<Macro> sidebarMacros(Timestamp now) {
  Macro hello = Samples::hello();
  hello.isPinned = true;
  Macro hotkey = exampleMacro("hotkey");
  hotkey.folder = "Work";
  Macro time = exampleMacro("time");
  time.folder = "Work";
  time.snoozedUntil = now + std::chrono::seconds(3600);
  Macro agent = exampleMacro("claudeNeeds");
  agent.folder = "AI";
  return {MacroTemplate::failureAlert().build(), hello, Samples::diskSpace(), hotkey, time, agent};
}

}  // namespace

Snapshot::Scene sidebar() {
  return {.name = "sidebar", .pathArgument = 1, .size = size, .make = [](const std::vector<std::string>&) {
            auto scene = std::make_unique<PreviewScene>(sidebarMacros(std::chrono::system_clock::now()), size);
            scene->setView(new MainWindowView(scene->model(), {}, scene.get()));
            return std::unique_ptr<QWidget>(std::move(scene));
          }};
}

}  // namespace brindlet::Scenes
