#include "gui/snapshot/extras_scenes.h"

#include <QVBoxLayout>

#include <memory>
#include <string>

#include "actions/system_items.h"
#include "gui/extras/quick_run_view.h"
#include "gui/kit/layouts.h"
#include "gui/main_window/window_sheets.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/metrics.h"
#include "templates/samples.h"
#include "root/linux_system_services.h"

namespace brindlet::Snapshot::ExtrasScenes {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr QSize gallerySize{660, 640};

// The catalogue a preview offers: the built-in and system items, no plugins.
Registry previewCatalogue() { return SystemItems::withSystem(Composition::linuxSystemServices()); }

// The gallery over the preview's catalogue, made as the main window makes it.
std::unique_ptr<QWidget> gallerySheet(const std::vector<std::string>&) {
  auto scene = std::make_unique<PreviewScene>(std::vector<Macro>{}, gallerySize);
  QDialog* sheet = WindowSheets::gallery(scene->model(), scene.get());
  sheet->setWindowFlags(Qt::Widget);
  scene->setView(sheet);
  return scene;
}

// The palette over five macros, with a margin around it; its close does nothing.
std::unique_ptr<QWidget> paletteView(const std::vector<std::string>&) {
  auto frame = std::make_unique<QWidget>();
  auto* list = new QuickRunModel([](const Uuid&) { return false; }, frame.get());
  list->setMacros({MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace(), exampleMacro("hotkey"),
                   exampleMacro("claudeNeeds")},
                  previewCatalogue());
  auto* layout = new QVBoxLayout(frame.get());
  layout->setContentsMargins(Kit::margins(Space::ample));
  layout->addWidget(new QuickRunView(*list, [](const Uuid&) {}, [] {}, frame.get()));
  return frame;
}

}  // namespace

Scene gallery() { return {.name = "gallery", .size = gallerySize, .make = gallerySheet}; }

Scene palette() { return {.name = "palette", .size = QSize(600, 400), .make = paletteView}; }

}  // namespace brindlet::Snapshot::ExtrasScenes
