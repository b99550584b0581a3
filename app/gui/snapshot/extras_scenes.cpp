#include "gui/snapshot/extras_scenes.h"

#include <memory>
#include <string>

#include "actions/system_items.h"
#include "core/extras/gallery.h"
#include "gui/extras/new_macro_sheet.h"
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

}  // namespace

std::vector<Scene> extrasScenes() {
  return {
      {.name = "gallery", .pathArgument = 1, .size = QSize(660, 640), .make = gallery},
  };
}

}  // namespace brindlet::Snapshot
