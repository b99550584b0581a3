/*
 * Defines three scenes, each pairing a name and size with a function that builds the widget to
 * draw. Two of them pass their macro to editorOf, which makes a preview holding just that macro,
 * adds the sample plugins and lays the editor over it; the third does the same with a sheet in the
 * editor's place. In the argument lists index 0 comes before the scene's own arguments, and
 * pathArgument is the index of the picture's path.
 */
#include "gui/snapshot/editor_scenes.h"

#include <algorithm>
#include <filesystem>

#include "base/atomic_file.h"
#include "console/output.h"
#include "core/application/app_model.h"
#include "exchange/macro_exchange.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/editor/test_values_sheet.h"
#include "gui/snapshot/preview_session.h"
#include "logic/step_list.h"
#include "templates/macro_template.h"
#include "templates/template_macros.h"

namespace brindlet::Snapshot::EditorScenes {

namespace {

// The macro of an exchange file, or of the template with the id (the blank one too); nothing
// for anything else.
std::optional<Macro> sceneMacro(const std::string& argument) {
  // With an error_code, a path that can't be looked up counts as no file instead of throwing.
  std::error_code error;
  if (std::filesystem::is_regular_file(argument, error)) {
    try {
      return MacroExchange::import(AtomicFile::readWhole(argument));
    } catch (const std::exception&) {
      // Not an exchange file: maybe a template's id.
    }
  }
  const auto& all = MacroTemplate::all();
  const auto found = std::find_if(all.begin(), all.end(), [&](const MacroTemplate& t) { return t.id == argument; });
  const MacroTemplate* chosen = found != all.end() ? &*found : nullptr;
  // The blank template is looked up apart from the list, and its macro gets an empty colour below
  // rather than a tint.
  if (chosen == nullptr && argument == MacroTemplate::blank().id) chosen = &MacroTemplate::blank();
  if (chosen == nullptr) return std::nullopt;
  Macro macro = chosen->build();
  macro.color = chosen == &MacroTemplate::blank() ? "" : chosen->tint;
  return macro;
}

void sayExamples() {
  std::string ids;
  for (const MacroTemplate& example : MacroTemplate::all()) ids += (ids.empty() ? "" : ", ") + example.id;
  console::writeLine(stdout, "Examples: " + ids);
}

bool has(const std::vector<std::string>& arguments, std::size_t from, const std::string& word) {
  // The size is checked first because begin() + from would pass the end of a shorter list. The
  // search runs from there to the end, so "open" and "tall" can come in either order.
  return arguments.size() > from && std::find(arguments.begin() + static_cast<long>(from), arguments.end(), word) != arguments.end();
}

// The editor of the macro, the only one of a preview with the sample plugins, made as the main
// window makes it.
std::unique_ptr<QWidget> editorOf(Macro macro, bool open, QSize size) {
  // The scene gets a copy; the macro itself is still needed for the ids to expand and for finding
  // its binding.
  auto frame = std::make_unique<PreviewScene>(std::vector<Macro>{macro}, size);
  AppModel& app = frame->model();
  frame->session().addSamplePlugins();
  if (open) {
    std::set<Uuid> ids;
    for (const TriggerConfig& trigger : macro.triggers) ids.insert(trigger.id);
    for (const ConditionConfig& condition : macro.conditions) ids.insert(condition.id);
    // Flattened, so steps nested inside other steps are opened as well as the top-level ones.
    for (const Step& step : StepList::flattened(macro.actions)) ids.insert(step.id);
    app.editor().expand(ids);
  }
  frame->setView(new MacroEditorView(app, *app.binding(macro.id), frame->session().views()));
  return frame;
}

}  // namespace

Scene editor() {
  return {.name = "editor",
          .arguments = "<example id or exchange file> out.png [open] [tall]",
          .pathArgument = 2,
          .size = {820, 900},
          .sizeFor = [](const std::vector<std::string>& arguments) {
            // Keep these sizes equal to those in make below, which builds the scene at 820 by 2600
            // for "tall" and 820 by 900 otherwise.
            return has(arguments, 3, "tall") ? QSize(820, 2600) : QSize(820, 900);
          },
          .make = [](const std::vector<std::string>& arguments) -> std::unique_ptr<QWidget> {
            // In "morning out.png open" the macro is argument 1, the path argument 2, and the
            // options start at 3. With fewer than three arguments, or a name that fits nothing,
            // the example ids are printed and no widget is made.
            const std::optional<Macro> macro = arguments.size() >= 3 ? sceneMacro(arguments[1]) : std::nullopt;
            if (!macro) {
              sayExamples();
              return nullptr;
            }
            return editorOf(*macro, has(arguments, 3, "open"), has(arguments, 3, "tall") ? QSize(820, 2600) : QSize(820, 900));
          }};
}

Scene post() {
  return {.name = "post",
          .arguments = "out.png [channel]",
          .pathArgument = 1,
          .size = {820, 560},
          .sizeFor = {},
          .make = [](const std::vector<std::string>& arguments) -> std::unique_ptr<QWidget> {
            Macro macro;
            macro.name = "Stripe Sale";
            macro.triggers = {TriggerConfig{.type = "payment"}};
            Step compose;
            compose.type = "composePost";
            compose.name = "post1";
            compose.params = {{"channel", Value(arguments.size() > 2 ? arguments[2] : std::string("x"))},
                              {"text", Value("Hello! Just testing this out.")}};
            macro.actions = {compose};
            return editorOf(macro, false, QSize(820, 560));
          }};
}

Scene testValues() {
  return {.name = "test-values",
          .pathArgument = 1,
          .size = {560, 520},
          .sizeFor = {},
          .make = [](const std::vector<std::string>&) -> std::unique_ptr<QWidget> {
            const Macro macro = TemplateMacros::joinMeeting();
            auto frame = std::make_unique<PreviewScene>(std::vector<Macro>{macro}, QSize(560, 520));
            frame->session().addSamplePlugins();
            auto* sheet = new TestValuesSheet(frame->model(), macro);
            // Makes the sheet a plain child widget, so it is drawn as a page inside the frame.
            sheet->setWindowFlags(Qt::Widget);
            frame->setView(sheet);
            return frame;
          }};
}

}  // namespace brindlet::Snapshot::EditorScenes
