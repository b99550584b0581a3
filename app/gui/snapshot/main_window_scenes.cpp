/*
 * Defines three scenes of the main window: the whole window over a made-up set of macros, and the
 * review sheet for a new macro and for a change to an existing one. The first goes through
 * PreviewScene and its model. The other two need no model: they build a PendingImport, and
 * sheetFor turns it into the sheet's content with a shared registry and the macros given.
 */
#include "gui/snapshot/main_window_scenes.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "actions/system_items.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "exchange/macro_exchange.h"
#include "gui/main_window/main_window_view.h"
#include "gui/main_window/review_sheet.h"
#include "gui/snapshot/preview_session.h"
#include "root/linux_system_services.h"
#include "templates/macro_template.h"
#include "templates/samples.h"

namespace brindlet::Snapshot::MainWindowScenes {

namespace {

constexpr QSize mainWindowSceneSize{1000, 640};

// The failure alert, the two samples (hello pinned), a shortcut and a timed macro in "Work"
// (the timed one snoozed for an hour; the shortcut has none yet, so it needs setting up), and an
// agent's macro in "AI".
std::vector<Macro> sidebarMacros(Timestamp now) {
  Macro hello = Samples::hello();
  hello.isPinned = true;
  Macro hotkey = exampleMacro("hotkey");
  hotkey.folder = "Work";
  Macro time = exampleMacro("time");
  time.folder = "Work";
  // Counted from the time passed in, so the snooze still has about an hour to run whenever the
  // picture is made.
  time.snoozedUntil = now + std::chrono::seconds(3600);
  Macro agent = exampleMacro("claudeNeeds");
  agent.folder = "AI";
  return {MacroTemplate::failureAlert().build(), hello, Samples::diskSpace(), hotkey, time, agent};
}

const Registry& registry() {
  // Built on the first call and kept until the program ends, so references to it stay good and
  // later calls cost nothing.
  static const Registry shared = SystemItems::withSystem(Composition::linuxSystemServices());
  return shared;
}

// Pass only the id of an entry in MacroTemplate::all(); there is no result for any other.
Macro templateMacro(const std::string& id) {
  const auto& all = MacroTemplate::all();
  const auto found = std::find_if(all.begin(), all.end(), [&](const MacroTemplate& entry) { return entry.id == id; });
  return found->build();
}

// The macro of the exchange file the arguments name after the picture's path, when it reads.
std::optional<Macro> exchangeFile(const std::vector<std::string>& arguments) {
  if (arguments.size() < 3) return std::nullopt;
  try {
    // The two exception types caught below end in nullopt, and the import scene then uses its
    // template macro; exceptions of other types pass through.
    return MacroExchange::import(AtomicFile::readWhole(arguments[2]));
  } catch (const BrindletError&) {
  } catch (const MacroExchange::Problem&) {
  }
  return std::nullopt;
}

Step newStep(std::string type, std::string name, Value::Dict params) {
  return Step{.type = std::move(type), .name = std::move(name), .params = std::move(params)};
}

std::unique_ptr<QWidget> sheetFor(PendingImport offer, const std::vector<Macro>& macros) {
  // The appName function returns the id itself, so the names in the sheet don't depend on which
  // apps are installed.
  const Review::Context context{.registry = registry(),
                                .macros = macros,
                                .globalNames = {},
                                .waiting = 1,
                                .appName = [](std::string_view id) { return std::string(id); }};
  // The callback is empty, so answering the sheet changes nothing.
  auto sheet = std::make_unique<ReviewSheet>(Review::content(offer, context), [](bool) {});
  // Drawn as a page of the frame, not a window of its own.
  sheet->setWindowFlags(Qt::Widget);
  sheet->setAutoFillBackground(true);
  return sheet;
}

std::unique_ptr<QWidget> importScene(const std::vector<std::string>& arguments) {
  // A file given in the arguments is offered as coming from an agent; otherwise a template's macro
  // is offered under a file name. The list of existing macros is empty in both cases.
  if (std::optional<Macro> offered = exchangeFile(arguments)) {
    return sheetFor({.id = Uuid::random(), .macro = std::move(*offered), .source = "an AI agent", .fromAgent = true}, {});
  }
  return sheetFor({.id = Uuid::random(), .macro = templateMacro("cleanLink"), .source = "Clean Copied Link.brindlet"}, {});
}

std::unique_ptr<QWidget> changeScene(const std::vector<std::string>&) {
  Macro mine = templateMacro("time");
  mine.isEnabled = true;
  // Gives the existing macro a step that the proposal below can remove.
  mine.actions.push_back(newStep("playSound", "sound1", {}));
  // The proposal starts as a full copy, id included, so it differs only by the edits that follow:
  // a longer name, 08:30 as the first trigger's time, sound1 removed, and a link step and a script
  // step added at the end.
  Macro proposed = mine;
  proposed.name += ", with Linear";
  if (!proposed.triggers.empty()) proposed.triggers.front().params["time"] = Value("08:30");
  std::erase_if(proposed.actions, [](const Step& step) { return step.name == "sound1"; });
  proposed.actions.push_back(newStep("openURL", "url9", {{"url", Value("https://linear.app")}}));
  proposed.actions.push_back(newStep("shell", "shell9", {{"script", Value("echo \"Good morning\"")}}));
  return sheetFor({.id = Uuid::random(), .macro = std::move(proposed), .source = "an AI agent", .replaces = mine,
                   .fromAgent = true},
                  {mine});
}

}  // namespace

Scene sidebar() {
  return {.name = "sidebar", .size = mainWindowSceneSize, .make = [](const std::vector<std::string>&) {
            auto scene = std::make_unique<PreviewScene>(sidebarMacros(std::chrono::system_clock::now()), mainWindowSceneSize);
            AppModel& model = scene->model();
            // The agents' built-in plugins, as in the application, so the agent's macro is whole.
            scene->session().addSamplePlugins();
            // Selects the first pinned macro when there is one, before the view is made, so the
            // window is built with that selection.
            const auto pinned = std::find_if(model.macros().begin(), model.macros().end(), [](const Macro& m) { return m.isPinned; });
            if (pinned != model.macros().end()) {
              model.editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = pinned->id});
            }
            scene->setView(new MainWindowView(model, scene->session().views(), {}, scene.get()));
            return std::unique_ptr<QWidget>(std::move(scene));
          }};
}

Scene importOffer() {
  return {.name = "import",
          .arguments = "out.png [exchange file]",
          .size = QSize(600, 620),
          .sizeFor = [](const std::vector<std::string>& arguments) {
            // Reads the file here, and make reads it again, so size and content go together: a
            // file that imports gives 640 by 780, anything else the template at 600 by 620.
            return exchangeFile(arguments) ? QSize(640, 780) : QSize(600, 620);
          },
          .make = importScene};
}

Scene change() { return {.name = "change", .size = QSize(640, 760), .make = changeScene}; }

}  // namespace brindlet::Snapshot::MainWindowScenes
