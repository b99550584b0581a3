#include "gui/snapshot/extras_scenes.h"

#include <QVBoxLayout>

#include <memory>
#include <string>

#include "actions/system_items.h"
#include "core/extras/gallery.h"
#include "gui/extras/new_macro_sheet.h"
#include "gui/extras/quick_run_view.h"
#include "templates/samples.h"
#include "root/linux_system_services.h"

namespace brindlet::Snapshot {

namespace {

// The catalogue a preview offers: the built-in and system items, no plugins.
Registry previewCatalogue() { return SystemItems::withSystem(Composition::linuxSystemServices()); }

std::unique_ptr<QWidget> gallery(const std::vector<std::string>&) {
  auto audience = std::make_shared<std::string>(Gallery::everyone);
  auto sheet = std::make_unique<NewMacroSheet>(
      previewCatalogue(),
      Binding<std::string>([audience] { return *audience; }, [audience](const std::string& raw) { *audience = raw; }),
      [](const MacroTemplate&) {});
  sheet->setWindowFlags(Qt::Widget);
  return sheet;
}

Macro templateOrBlank(std::string_view id) {
  for (const MacroTemplate& entry : MacroTemplate::all()) {
    if (entry.id == id) return entry.build();
  }
  return MacroTemplate::blank().build();
}

// The palette over five macros, with a margin around it; its close does nothing.
std::unique_ptr<QWidget> palette(const std::vector<std::string>&) {
  auto frame = std::make_unique<QWidget>();
  auto* list = new QuickRunModel([](const Uuid&) { return false; }, frame.get());
  list->setMacros({MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace(), templateOrBlank("hotkey"),
                   templateOrBlank("claudeNeeds")},
                  previewCatalogue());
  auto* layout = new QVBoxLayout(frame.get());
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addWidget(new QuickRunView(*list, [](const Uuid&) {}, [] {}, frame.get()));
  return frame;
}

}  // namespace

std::vector<Scene> extrasScenes() {
  return {
      {.name = "gallery", .pathArgument = 1, .size = QSize(660, 640), .make = gallery},
      {.name = "palette", .pathArgument = 1, .size = QSize(600, 400), .make = palette},
  };
}

}  // namespace brindlet::Snapshot
