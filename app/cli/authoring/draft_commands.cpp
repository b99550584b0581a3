#include "cli/authoring/draft_commands.h"

#include <memory>
#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/this_coro.hpp>

#include "apps/desktop_entries.h"
#include "authoring/rehearsal.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "bus/application_name.h"
#include "start/application_start.h"
#include "start/detached_start.h"
#include "stores/user_defaults.h"
#include "cli/authoring/reading_commands.h"
#include "exchange/agent_safety.h"
#include "exchange/proposals.h"
#include "logic/step_list.h"
#include "root/composition.h"
#include "stores/file_saver.h"
#include "stores/last_events.h"

namespace brindlet::AuthoringCLI {

namespace {

// The macros the draft's steps run, for the engine that rehearses it: those its Run Macro steps
// name by id, or all of them when a step names its macro by a reference, known only as it runs.
std::vector<MacroRef> runTargets(const Macro& draft, const std::shared_ptr<const Library>& library) {
  std::vector<MacroRef> targets;
  bool everyOne = false;
  StepList::visit(draft.actions, [&](const Step& step) {
    if (step.type != "runMacro") return;
    const auto named = step.params.find("macro");
    const std::string text = named == step.params.end() ? std::string() : named->second.stringValue();
    if (text.find("{{") != std::string::npos) everyOne = true;
    const std::optional<Uuid> id = Uuid::parse(text);
    const Macro* target = id ? library->index.find(text) : nullptr;
    if (target != nullptr && target->id == *id) targets.emplace_back(library->macros, target);
  });
  if (!everyOne) return targets;
  targets.clear();
  for (const Macro& macro : *library->macros) targets.emplace_back(library->macros, &macro);
  return targets;
}

asio::awaitable<void> stopRehearsal(std::shared_ptr<Engine> engine, Uuid macroID) {
  co_await engine->stop(macroID);
}

}  // namespace

Authoring::Report check(const Value& draft, const Registry& registry, const MacroIndex& macros,
                        const CancellationToken& cancellation) {
  const bool scripts = UserDefaults().boolValue(AgentSafety::scriptsKey);
  // Ids come from the agent: only a well-formed one is looked up.
  const std::vector<std::filesystem::path> folders = DesktopEntries::applicationFolders();
  const Authoring::AppInstalled installed = [&folders](std::string_view id) {
    return DesktopEntries::isInstalled(id, folders);
  };
  if (const std::string* text = draft.stringPayload()) {
    return Authoring::check(*text, registry, macros.ids(), installed, scripts, cancellation);
  }
  return Authoring::checkDocument(draft, registry, macros.ids(), installed, scripts, cancellation);
}

asio::awaitable<Outcome> dryRun(Value draft, Value::Dict values, std::optional<std::string> lastEventOf,
                                Registry registry, std::shared_ptr<const Library> library,
                                CancellationToken cancellation) {
  Authoring::Report report = check(draft, registry, library->index, cancellation);
  if (!report.problems.empty() || !report.macro) co_return Outcome{report.text(), "", 1};
  const Macro macro = std::move(*report.macro);

  RunOptions options;
  options.dryRun = true;
  options.bothBranches = true;
  options.readsNothing = true;
  if (!values.empty()) options.label = "Test values";
  if (lastEventOf) {
    if (!UserDefaults().boolValue(AppInfo::agentsMayReadActivityKey)) co_return Outcome{"", activityRefusal(), 1};
    const Macro* replayed = library->index.find(*lastEventOf);
    if (replayed == nullptr) {
      co_return Outcome{"", "There's no macro called \u201C" + *lastEventOf + "\u201D.", 1};
    }
    // Only read, without a saver: nothing is recorded, and a file that doesn't read stays where
    // it is for the application.
    const LastEvents recorded(SavedFile{.path = AppInfo::supportDirectory() / "last-events.json"});
    const std::optional<LastEvents::Event> event = recorded.event(replayed->id);
    if (!event) {
      co_return Outcome{"", "Nothing has triggered \u201C" + replayed->name + "\u201D yet, so there's no real event to use.", 1};
    }
    Value::Dict merged = event->values;
    for (auto& [key, value] : values) merged.insert_or_assign(key, std::move(value));
    values = std::move(merged);
    options.label = "Replay";
  }
  options.triggerValues = std::move(values);

  // An engine of its own, whose stores have no files: the rehearsal reads and writes none of
  // the person's globals, timers or last events. The draft comes last, so that it is the macro
  // run even if it carries the id of one of the person's.
  const auto executor = co_await asio::this_coro::executor;
  const EngineAssembly assembly =
      Composition::assembleEngine(executor, std::move(registry), Composition::systemServices());
  std::vector<MacroRef> macros = runTargets(macro, library);
  macros.push_back(std::make_shared<const Macro>(macro));
  co_await assembly.engine->setMacros(std::move(macros));
  // Cancelled from another thread: the rehearsal is stopped on this one.
  const CancellationRegistration stopping = cancellation.onCancel([executor, engine = assembly.engine, id = macro.id] {
    asio::co_spawn(executor, stopRehearsal(engine, id), asio::detached);
  });
  Value::Dict noInputs;
  const std::optional<RunRecord> record =
      co_await assembly.engine->runManually(macro.id, std::move(noInputs), std::move(options));
  cancellation.checkCancelled();
  if (!record) co_return Outcome{"", "It couldn't be run.", 70};
  co_return Outcome{Authoring::rehearsal(*record, macro), "", record->status == RunStatus::success ? 0 : 1};
}

Outcome propose(const Value& draft, const std::optional<std::string>& replacing, const Registry& registry,
                const MacroIndex& macros, const Opener& open) {
  const Authoring::Report report = check(draft, registry, macros);
  if (!report.problems.empty() || !report.macro) return {report.text(), "Not offered: fix these first.", 1};
  const Macro* replaced = nullptr;
  if (replacing) {
    replaced = macros.find(*replacing);
    if (replaced == nullptr) {
      return {"", "There's no macro called \u201C" + *replacing + "\u201D to replace. Run \u201C" +
                      std::string(AppInfo::name) + " macros\u201D for the list.",
              1};
    }
  }
  Proposals proposals(AppInfo::proposalsDirectory());
  std::string name;
  try {
    name = proposals.add(*report.macro, replaced ? std::optional(replaced->id) : std::nullopt, "an AI agent");
  } catch (const std::exception& error) {
    return {"", std::string("Couldn't offer it: ") + error.what(), 70};
  }
  const std::filesystem::path file = proposals.file(name);
  if (!open(file)) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return {"", std::string(AppInfo::name) + " couldn't be opened to show it.", 70};
  }
  const std::string kind = replaced ? "as a change to \u201C" + replaced->name + "\u201D"
                                    : std::string("as a new macro, which would arrive switched off");
  std::string text = "Offered to the person in " + std::string(AppInfo::name) + " " + kind + ", as proposal " + name +
                     ". They'll read what it does and decide; nothing has been added or changed yet. Ask for "
                     "the status of proposal " +
                     name + " to learn their answer.\n";
  if (!report.notes.empty()) {
    text += "\nWorth knowing:\n";
    for (const std::string& note : report.notes) text += "- " + note + "\n";
  }
  return {text, "", 0};
}

bool openInApp(const std::filesystem::path& file) {
  const std::vector<std::string> links = ApplicationStart::links({file.string()});
  if (links.empty()) return false;
  try {
    ApplicationName::connect().open(AppInfo::bundleID, links);
    return true;
  } catch (const BrindletError&) {
    // Not running (or not answering): a copy started with the file offers it once it runs, or
    // hands it to the running one.
  }
  return ApplicationStart::startDetached({file.string()});
}

std::optional<Value> macroData(const Value::Dict& arguments) {
  auto macro = arguments.find("macro");
  if (macro == arguments.end() || !(macro->second.isDict() || macro->second.isString())) return std::nullopt;
  return macro->second;
}

}  // namespace brindlet::AuthoringCLI
