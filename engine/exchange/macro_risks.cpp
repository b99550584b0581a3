// What a macro does that the person should look at before accepting it.
#include <algorithm>
#include <functional>
#include <optional>

#include "catalogue/registry.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "logic/step_list.h"

namespace brindlet::MacroExchange {
namespace {

using Level = Risk::Level;

struct Row {
  std::string title;
  std::string detail;
  Level level;
};

struct Rule {
  std::string_view type;
  std::function<std::optional<Row>(const Step&)> row;
};

// A rule whose title and detail come from one setting each (an empty key: no detail).
Rule plain(std::string_view type, std::string title, std::string_view detailKey, Level level) {
  return {type, [title = std::move(title), detailKey, level](const Step& step) -> std::optional<Row> {
            return Row{title, detailKey.empty() ? std::string() : entryText(step.params, detailKey), level};
          }};
}

// The steps whose type alone says what they do, consulted from the top.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> table = {
      plain("shell", "Runs a shell script", "script", Level::code),
      {"appleScript",
       [](const Step& step) -> std::optional<Row> {
         const std::string language = entryText(step.params, "language");
         return Row{language.empty() ? "Runs AppleScript" : "Runs " + language,
                    entryText(step.params, "script"), Level::code};
       }},
      plain("shortcut", "Runs one of your Shortcuts", "name", Level::code),
      plain("writeFile", "Writes to a file", "path", Level::changes),
      {"moveFile",
       [](const Step& step) -> std::optional<Row> {
         return Row{entryText(step.params, "operation") == "copy" ? "Copies a file" : "Moves a file",
                    entryText(step.params, "from") + " \u2192 " + entryText(step.params, "to"),
                    Level::changes};
       }},
      {"convertImage",
       [](const Step& step) -> std::optional<Row> {
         return Row{entryText(step.params, "destination") == "replace"
                        ? "Replaces a picture with a converted copy, putting the original in the Bin"
                        : "Makes a converted copy of a picture",
                    entryText(step.params, "file"), Level::changes};
       }},
      plain("quitApp", "Quits an app", "app", Level::changes),
      plain("typeText", "Types into whatever is in front", "text", Level::changes),
      plain("pressKeys", "Presses keys", "keys", Level::changes),
      plain("menuItem", "Chooses a menu item in another app", "path", Level::changes),
      plain("pressButton", "Presses a button in another app", "title", Level::changes),
      plain("setClipboard", "Replaces what's on the clipboard", "", Level::changes),
      {"http",
       [](const Step& step) -> std::optional<Row> {
         return Row{"Contacts a web address",
                    entryText(step.params, "method") + " " + entryText(step.params, "url"), Level::reaches};
       }},
      plain("openURL", "Opens a link", "url", Level::reaches),
      {"notification",
       [](const Step& step) -> std::optional<Row> {
         if (entryText(step.params, "onClick") != "link") return std::nullopt;
         return Row{"Opens a link when its notification is clicked", entryText(step.params, "openLink"),
                    Level::reaches};
       }},
      plain("composePost", "Opens a post, written and ready to send", "text", Level::reaches),
      plain("getClipboard", "Reads what's on the clipboard", "", Level::reaches),
      plain("readFile", "Reads a file", "path", Level::reaches),
      plain("listFolder", "Lists what's in a folder", "folder", Level::reaches),
      plain("readWindow", "Reads the text of a window", "", Level::reaches),
  };
  return table;
}

// The row of a step no rule speaks for: a type this installation lacks, or a plugin's action.
std::optional<Row> unlistedRow(const Step& step, const Registry& registry) {
  const ActionDefinition* known = registry.action(step.type);
  constexpr std::string_view pluginPrefix = "plugin:";
  if (std::string_view(step.type).starts_with(pluginPrefix)) {
    if (known == nullptr) {
      return Row{"Needs a plugin this computer doesn't have", step.type.substr(pluginPrefix.size()),
                 Level::changes};
    }
    return Row{"Asks another app's plugin to do something", known->descriptor.name, Level::changes};
  }
  if (known == nullptr) {
    return Row{"Uses something this version doesn't have", step.type, Level::changes};
  }
  return std::nullopt;
}

std::optional<Row> rowFor(const Step& step, const Registry& registry) {
  for (const Rule& rule : rules()) {
    if (rule.type != step.type) continue;
    if (std::optional<Row> row = rule.row(step)) return row;
    break;
  }
  return unlistedRow(step, registry);
}

}  // namespace

std::vector<Risk> risks(const Macro& macro, const Registry& registry) {
  std::vector<Risk> found;
  const std::vector<Step> steps = StepList::flattened(macro.actions);
  const AgentSafety::KnownVariables variables(steps);
  for (const Step& step : steps) {
    if (std::optional<Row> row = rowFor(step, registry)) {
      // A file written where the computer runs or loads files, and a plugin's command that
      // takes the step's values, are code: shown as code to be ticked.
      if (AgentSafety::codePlaceWritten(step, variables) ||
          AgentSafety::runsPluginCommand(step, registry)) {
        row->level = Level::code;
      }
      found.push_back({step.name, std::move(row->title), std::move(row->detail), row->level, step.id});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Risk& a, const Risk& b) { return a.level < b.level; });
  return found;
}

}  // namespace brindlet::MacroExchange
