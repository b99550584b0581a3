#pragma once
// The application object: the one long-lived object of the running application. It takes the
// services the composition root builds, loads or seeds the macros, records runs, saves edits
// and hands them on, and publishes the data that the windows show: every published property
// has its own change signal, and the macro list also says what each change did
// (macroListChanged). Each other topic is an object it owns, with change signals of its own, as
// the windows' state (EditorState) is; docs/architecture.md lists them.
//
// The services' trigger events go from their own threads straight to the engine (TriggerRoute);
// the object hears of those it shows (apps brought forward, agents' events) beside them.
//
// It lives on the main thread (the Qt event loop). The services run on the asio context; their
// callbacks reach the object only through the main-thread executor, holding it by QPointer, so
// they do nothing once it is gone. Nothing here waits for the engine: each call into it is a
// coroutine started on the main thread.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/application/topics/agents.h"
#include "core/binding.h"
#include "core/application/topics/editor_state.h"
#include "core/application/external_events.h"
#include "core/application/topics/field_lookups.h"
#include "core/file_chooser.h"
#include "core/application/topics/global_variables.h"
#include "core/application/feeds/macro_list_diff.h"
#include "core/application/topics/macro_questions.h"
#include "core/application/feeds/macro_source.h"
#include "core/application/topics/macro_versions.h"
#include "templates/macro_template.h"
#include "core/application/topics/offers.h"
#include "core/application/topics/payment_accounts.h"
#include "core/application/topics/permission_state.h"
#include "core/application/topics/plugin_list.h"
#include "core/application/feeds/run_batch.h"
#include "core/application/run_log.h"
#include "core/application/topics/running_timers.h"
#include "core/application/saves_ledger.h"
#include "core/application/topics/session_state.h"
#include "core/application/topics/shortcuts.h"
#include "core/application/topics/stepper.h"
#include "core/application/feeds/trigger_route.h"
#include "core/application/topics/suspension.h"
#include "core/application/undo_recorder.h"
#include "monitors/system_monitors.h"
#include "root/application_services.h"
#include "stores/macro_history.h"
#include "stores/usage_store.h"

namespace brindlet {

class AppModel final : public QObject {
  Q_OBJECT

 public:
  // Builds the services through `assemble`, loads or seeds the macros (the first selected),
  // synchronises once and starts the start-up task on `mainThread` (an executor of this
  // object's thread). Over the composition root's preview services the macros are drawn with
  // what those services keep in memory, and nothing is handed to the services or started.
  AppModel(asio::any_io_executor mainThread, const ApplicationAssembler& assemble, QObject* parent = nullptr);
  ~AppModel() override;

  // The application's clock (the tests set it).
  Timestamp now() const { return services_.now(); }

  // Published state.
  const std::vector<Macro>& macros() const { return macros_; }
  // Every assignment is a change: recorded for undo, published as what changed in it
  // (macroListChanged, when anything did) and as macrosChanged, and saved 250 ms after the last
  // one of a burst. An edit of one macro (its binding, update, an earlier version) goes the
  // same way without the list being copied or compared: it is published as a change of that
  // macro, recorded as that macro before and after, and only its file is looked at.
  void setMacros(std::vector<Macro> macros);
  const std::vector<RunRecord>& runs() const { return runs_; }
  const Registry& registry() const { return registry_; }
  const std::map<Uuid, MacroUsage>& usage() const { return usage_; }
  // The one saver the application's files are written through, on a thread of its own, in the
  // order asked; a read that must follow the writes before it is a job there.
  const std::shared_ptr<FileSaver>& saver() const { return services_.engine.saver; }
  // The person's settings, the one store every window reads and writes.
  const std::shared_ptr<UserDefaults>& defaults() const { return services_.stores.defaults; }

  // The topic objects it owns.
  // What the windows show: the selection, open cards, the inspector, sheets, drags.
  EditorState& editor() { return editor_; }
  // The shortcuts registered with the desktop, those it refused, and the Quick Run palette's toggle.
  Shortcuts& shortcuts() { return shortcuts_; }
  // Whether the macros are paused, the problems met loading and saving, the first-run guide.
  SessionState& session() { return session_; }
  // What the editor asks about a macro beside its runs, and whether details sections are open.
  MacroQuestions& questions() { return questions_; }
  // The kept earlier versions of the selected macro, read off the main thread.
  const MacroVersions& versions() const { return *versions_; }
  // Coding agents' waiting sessions, and AI agents' requests to run a macro.
  Agents& agents() { return agents_; }
  // The engine's state the views show and change: the global variables and the running timers.
  GlobalVariables& globals() { return globals_; }
  RunningTimers& timers() { return timers_; }
  // The installed plugins and the plugin host's operations; the plugins join `registry`.
  PluginList& plugins() { return plugins_; }
  // The payment accounts, their health and the payments monitor's operations.
  PaymentAccounts& payments() { return payments_; }
  // The permissions the macros need, their statuses, and asking for them.
  PermissionState& permissions() { return permissions_; }
  // What the settings' fields ask of the computer: where it is, the devices, a sound's preview.
  FieldLookups& lookups() { return lookups_; }

  // A run's record, at its start, while it waits and at its end.
  void record(const RunRecord& record);
  // Takes the runs that have ended off `runs`; those still going stay. The activity log keeps
  // them all.
  void clearRuns();

  // Links and files the application was asked to open.
  void open(const std::vector<std::string>& uris);
  // An agent's run request, handed in from the connection that owns the application's name
  // (ApplicationServices::runRequestsHeld); answered once the application has started.
  void runRequested(std::string object);

  // The plugin host's report: the plugins join the catalogue, which goes to the engine.
  void installedPlugins(std::vector<PluginHost::Installed> plugins, std::vector<std::string> problems);

  // Imports and agents' proposals waiting for the person's decision.
  Offers& offers() { return offers_; }
  // Asks for a macro file someone shared and offers it.
  void chooseFileToImport();
  // Appends the macro under a name no other macro has; gives its id.
  Uuid add(Macro macro);
  // Puts the accepted version in place of the macro with the id, keeping its identity.
  void replace(const Uuid& id, const Macro& accepted);
  // Asks where to save the macro and writes its exchange file there.
  void exportMacro(const Macro& macro);
  // Brings the editor window forward (editorRequested).
  void showEditor();
  void setFileChooser(std::shared_ptr<FileChooser> chooser) { fileChooser_ = std::move(chooser); }
  const std::shared_ptr<FileChooser>& fileChooser() const { return fileChooser_; }

  // The editor's run controls. Each starts its run or stop and returns at once.
  void run(const Uuid& macroID);
  void dryRun(const Uuid& macroID);
  // As if the macro's trigger had brought these values; they are remembered for the macro.
  void run(const Uuid& macroID, const std::map<std::string, std::string>& testValues, bool dryRun);
  // Stops the macro's runs, the one being stepped through too.
  void stop(const Uuid& macroID);
  // Runs that wait before every step, one at a time in the application.
  Stepper& stepper() { return stepper_; }
  // What the editor asks about a macro's runs and problems, from `runs` as it is now.
  bool isRunning(const Uuid& macroID) const;
  std::optional<RunRecord> lastRun(const Uuid& macroID) const;
  std::optional<RunRecord> lastHeld(const Uuid& macroID) const;
  // The rate limit's rest of the macro's triggers while it lasts; a change of the macro since the
  // refusal has lifted it, as the engine does when it is handed the change.
  std::optional<Suspension> suspension(const Uuid& macroID) const;
  // The last run's log of each step; a step that ran several times keeps its last pass.
  std::map<Uuid, StepLog> lastRunSteps(const Uuid& macroID) const;
  void dismissFailures(const Uuid& macroID);

  // Editing. The editor edits one macro through its binding; a write that changes nothing
  // publishes nothing, and If steps follow a renamed choice of the step they compare.
  std::optional<Binding<Macro>> binding(const Uuid& macroID);
  // A new macro from a gallery entry, last in the list, under a free name, selected.
  void create(const MacroTemplate& from);
  // A copy with new ids (its inputs keep theirs), last in the list, selected.
  void duplicate(const Uuid& macroID);
  // The selection moves to the macro that takes its place, else the new last one.
  void deleteMacro(const Uuid& macroID);
  // Applies the edit; an edit that changes nothing publishes nothing.
  void update(const Uuid& macroID, const std::function<void(Macro&)>& edit);
  // Moving by drag (the drag itself is the editor state's): the dragged macro put where the target is, in the target's folder.
  void move(const Uuid& dragged, const Uuid& target);
  // The macro put first in the folder.
  void move(const Uuid& macroID, const std::string& toStartOf);

  // Undo: the editor window hands over its undo stack; until then changes aren't recorded.
  void setUndoStack(QUndoStack* stack);
  // Puts the whole list back without recording it (undo and redo).
  void restore(std::vector<Macro> macros);
  // Puts the macro back in place of the one with its id without recording it (undo and redo
  // of an edit of one macro).
  void restoreOne(Macro macro);
  // Puts an earlier version of a macro in place of the macro: an edit that can be undone.
  void restore(const MacroHistory::Version& version);
  // Before the application quits: every run under way is ended ("cancelled", with a sentence
  // saying that the application quit) and its record taken in, waiting a second at most; then a
  // pending synchronisation and activity save happen now, and every file waiting in the saver
  // is written before this returns. Of what the thread has waiting, it runs only the services'
  // work posted through the main-thread executor, never a window's event.
  void prepareToQuit();

 Q_SIGNALS:
  // What an assignment of the list changed; emitted before macrosChanged, with `macros` already
  // the new list.
  void macroListChanged(const brindlet::MacroListDiff& diff);
  void macrosChanged();
  // A setting was set or removed through the settings store, by whichever window.
  void defaultChanged(const std::string& key);
  // Once per turn of the event loop in which runs were recorded, replaced or removed, followed
  // by what that turn did to them.
  void runsChanged();
  void runsRecorded(const brindlet::RunBatch& batch);
  void registryChanged();
  void usageChanged();
  // The application should bring its window forward.
  void activationRequested();
  // The editor window should come forward, opening if needed.
  void editorRequested();

 private:
  void load();
  // The quit's end of the runs under way, in the engine and in `runs`.
  void endRunsUnderWay();
  // Brings the files, the engine and the watchers in line with the list: only the macros
  // changed since the last pass are looked at, all of them when `whole`.
  void sync(bool whole = false);
  // A pass's save of a macro that changed since it was saved, or the delete of one gone from
  // the list; the copy it replaces is kept as an earlier version.
  void saveFile(const Macro& macro, std::uint64_t pass, Timestamp now);
  void removeFile(const Uuid& id, std::uint64_t pass, Timestamp now);
  // What the saver reports of a pass's saves.
  void applySaveOutcomes(std::vector<SaveOutcome> outcomes);
  // Puts the macro in place of the one with its id: an edit of one macro; nothing when it is
  // the same or no macro has its id.
  void setMacro(Macro macro);
  // What both kinds of change publish.
  void publish(const MacroListDiff& diff);
  // Records the change of the list to `next` as an undo step, or folds it into the last one.
  void noteChange(const std::vector<Macro>& next, const MacroListDiff& diff);
  // Records the edit of one macro the same way.
  void noteEdit(const Macro& before, const Macro& after);
  // The macro with the id, else the list's end.
  static std::vector<Macro>::const_iterator find(const std::vector<Macro>& macros, const Uuid& id);
  // The name, or the name followed by " 2", " 3" and so on: the first none of `macros` has.
  static std::string unusedName(const std::vector<Macro>& macros, const std::string& name);

  // The services' callbacks: what reaches the engine at once, and what reaches `owner` on the
  // main thread while it lives (app_model_start.cpp).
  static ApplicationCallbacks callbacks(AppModel& owner);
  // What follows the first synchronisation: the engine, the plugins, the stores' listeners and
  // the monitors are started, and the waiting links, files and proposals handed on.
  static asio::awaitable<void> startUp(QPointer<AppModel> self, asio::any_io_executor main,
                                       ApplicationServices services);
  // Marks what start-up finds as gathered once the monitors have done what the first
  // synchronisation asked of them, their problems handed on before (app_model_start.cpp).
  static asio::awaitable<void> gatherStartUp(QPointer<AppModel> self, std::shared_ptr<SystemMonitors> monitors);

  // Starts the work on the main thread; its failure is told on standard error as "Couldn't
  // <what>: <why>".
  void spawn(std::string what, asio::awaitable<void> work);
  // The same for work that hands the services something or starts them (the engine, the plugin
  // host, the payments monitor): none for a preview's, whose macros are drawn, never run.
  void spawnOnServices(std::string what, asio::awaitable<void> work);

  asio::any_io_executor main_;
  std::shared_ptr<TriggerRoute> triggers_ = std::make_shared<TriggerRoute>();
  ApplicationServices services_;  // built with callbacks that reach the route
  EditorState editor_;
  std::unique_ptr<MacroVersions> versions_;
  Stepper stepper_;
  std::shared_ptr<FileChooser> fileChooser_;
  SessionState session_;

  std::vector<Macro> macros_;
  MacroSource source_{macros_};  // what the topics read of the list; its signals are the object's too
  std::vector<RunRecord> runs_;
  Registry registry_;
  std::map<Uuid, MacroUsage> usage_;
  PermissionState permissions_;  // over source_ and registry_
  Offers offers_;                 // over source_ and registry_
  PluginList plugins_;            // over source_
  PaymentAccounts payments_;      // over source_
  Agents agents_;                 // over source_
  GlobalVariables globals_;
  RunningTimers timers_;
  FieldLookups lookups_;
  Shortcuts shortcuts_;
  MacroQuestions questions_;  // over source_ and registry_

  // What the object keeps beside what it publishes.
  SavesLedger ledger_;
  std::shared_ptr<SaveOutcomes> saveOutcomes_;  // the saver's reports, handed to the ledger
  QTimer syncSoon_;
  SystemMonitors::Needs lastNeeds_;
  UndoRecorder undo_;
  RunLog runLog_;
  ExternalEvents external_;  // links and files waiting for their handlers
};

}  // namespace brindlet
