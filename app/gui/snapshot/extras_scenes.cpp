#include "gui/snapshot/extras_scenes.h"

#include <QVBoxLayout>

#include <memory>
#include <string>

#include "actions/system_items.h"
#include "catalogue/hotkey.h"
#include "core/extras/onboarding_guide.h"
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

// Ctrl+Alt+T, which XFCE gives its terminal: Command and Option, key code 17.
Hotkey heldShortcut() { return {.keyCode = 17, .modifiers = 0x100000 | 0x80000, .display = "\u2325\u2318T"}; }

// The guide as the editor window opens it, on its first page or, `held`, on its shortcut page
// with a shortcut another app holds recorded there.
std::unique_ptr<QWidget> guideSheet(QSize size, bool held) {
  auto scene = std::make_unique<PreviewScene>(std::vector<Macro>{}, size, std::vector<Hotkey>{heldShortcut()});
  auto* guide = new OnboardingGuide(scene->model(), scene->model().defaults());
  if (held) {
    guide->goOn();
    guide->goOn();
    OnboardingDraft draft = guide->draft();
    draft.start = OnboardingDraft::Start::hotkey;
    draft.hotkey = heldShortcut().value();
    guide->setDraft(std::move(draft));
  }
  // Made over the answers given, so its shortcut field shows the one recorded.
  auto* sheet = new OnboardingView(*guide, WindowSheets::guideFields(scene->session().views()), scene.get());
  guide->setParent(sheet);
  sheet->setWindowFlags(Qt::Widget);
  scene->setView(sheet);
  return scene;
}

Scene guideScene(std::string name, QSize size, qreal points, bool held) {
  return {.name = std::move(name), .size = size, .textPoints = points, .make = [size, held](const std::vector<std::string>&) {
            return guideSheet(size, held);
          }};
}

}  // namespace

Scene gallery() { return {.name = "gallery", .size = gallerySize, .make = gallerySheet}; }

Scene palette() { return {.name = "palette", .size = QSize(600, 400), .make = paletteView}; }

Scene guideLarge() { return guideScene("guide-14pt", QSize(877, 545), 14, false); }

Scene guideHeld() { return guideScene("guide-held-10pt", QSize(600, 557), 10, true); }

Scene guideHeldLarge() { return guideScene("guide-held-14pt", QSize(877, 632), 14, true); }

}  // namespace brindlet::Snapshot::ExtrasScenes
