#pragma once
// The application object: the one long-lived object of the running application. It takes the
// services the composition root builds, loads or seeds the macros, records runs, saves edits
// and hands them on, answers agents' run requests, and publishes the data that the windows
// show: every published property has its own change signal, and the macro list also says what
// each change did (macroListChanged). What the windows show of it (selection, open cards,
// sheets, drags) is its EditorState.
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
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agents/agent_activity.h"
#include "agents/agent_run.h"
#include "core/binding.h"
#include "core/editor_state.h"
#include "core/external_events.h"
#include "core/file_chooser.h"
#include "core/macro_list_diff.h"
#include "templates/macro_template.h"
#include "core/pending_import.h"
#include "core/save_outcomes.h"
#include "core/trigger_route.h"
#include "exchange/proposals.h"
#include "monitors/system_monitors.h"
#include "permissions/permissions.h"
#include "root/application_services.h"
#include "run/step_gate.h"
#include "stores/activity_log.h"
#include "stores/last_events.h"
#include "stores/macro_history.h"
#include "stores/macro_store.h"
#include "stores/running_timer.h"
#include "stores/usage_store.h"

namespace brindlet {

class AppModel final : public QObject {
  Q_OBJECT

 public:
  // Where a step-through run is: before which step it waits; nothing while it carries out a
  // step and after Finish.
  struct Stepping {
    Uuid macroID;
    std::optional<Uuid> pausedBefore;
    friend bool operator==(const Stepping&, const Stepping&) = default;
  };

  // Builds the services through `assemble`, loads or seeds the macros, synchronises once and
  // starts the start-up task on `mainThread` (an executor of this object's thread).
  AppModel(asio::any_io_executor mainThread, ApplicationAssembler assemble, QObject* parent = nullptr);
  // The sample macros of a preview.
  struct Preview {
    std::vector<Macro> macros;
  };
  // A preview for drawing the windows, over services in the composition root's preview form:
  // the macros as given, the first selected; changes are recorded for undo but nothing is
  // saved, written to the settings, handed to the engine, watched or started.
  AppModel(asio::any_io_executor mainThread, ApplicationAssembler assemble, Preview preview,
           QObject* parent = nullptr);
  ~AppModel() override;

  bool isPreview() const { return isPreview_; }
  // The application's clock (the tests set it).
  Timestamp now() const { return services_.now(); }
  // A preview's sample plugins: the built-in manifests, then an example plugin announced by an
  // app, all in the catalogue.
  void previewPlugins();
  // A preview's two sample payment accounts, a healthy one and one whose key was refused, kept
  // in memory.
  void previewPayments();

  // Published state.
  const std::vector<Macro>& macros() const { return macros_; }
  // Every assignment is a change: recorded for undo, published as what changed in it
  // (macroListChanged, when anything did) and as macrosChanged, and saved 250 ms after the last
  // one of a burst.
  void setMacros(std::vector<Macro> macros);
  const std::vector<RunRecord>& runs() const { return runs_; }
  const Value::Dict& globals() const { return globals_; }
  bool isPaused() const { return isPaused_; }
  // Every assignment reaches the engine, also one that changes nothing.
  void setPaused(bool paused);
  const std::vector<std::string>& loadErrors() const { return loadErrors_; }
  // The person has read the problems: the list is emptied.
  void dismissLoadErrors();
  bool showOnboarding() const { return showOnboarding_; }
  const std::set<Uuid>& hotkeyConflicts() const { return hotkeyConflicts_; }
  const Registry& registry() const { return registry_; }
  const std::vector<PluginHost::Installed>& plugins() const { return plugins_; }
  const std::vector<std::string>& pluginProblems() const { return pluginProblems_; }
  const std::vector<RunningTimer>& timers() const { return timers_; }
  const std::optional<std::string>& timerCountdown() const { return timerCountdown_; }
  const std::vector<PaymentAccount>& paymentAccounts() const { return paymentAccounts_; }
  const PaymentsMonitor::Statuses& paymentStatus() const { return paymentStatus_; }
  const AgentActivity& agents() const { return agents_; }
  const std::map<Uuid, MacroUsage>& usage() const { return usage_; }
  void setShowOnboarding(bool shown) { publish(showOnboarding_, shown, &AppModel::showOnboardingChanged); }
  // The person's settings, the one store every window reads and writes.
  const std::shared_ptr<UserDefaults>& defaults() const { return services_.stores.defaults; }
  // What the windows show: the selection, open cards, the inspector, sheets, drags.
  EditorState& editor() { return editor_; }
  const EditorState& editor() const { return editor_; }
  int quickRunHotkeyVersion() const { return quickRunHotkeyVersion_; }
  // Raised when the Quick Run shortcut changes: the shortcuts are registered again.
  void setQuickRunHotkeyVersion(int version);

  // What the on-demand watchers must watch for these macros (the switched-on ones).
  static SystemMonitors::Needs needs(const std::vector<Macro>& macros);
  // The distinct folder names, ignoring case in the person's locale.
  std::vector<std::string> folders() const;
  // The trigger values last used to test the macro; empty when none are stored.
  std::map<std::string, std::string> testValues(const Uuid& macroID) const;
  // The trigger values of the macro's last real event, when one was recorded.
  std::optional<LastEvents::Event> lastEvent(const Uuid& macroID) const;
  // The kept earlier versions of the macro, newest first (read from the history folder).
  std::vector<MacroHistory::Version> versions(const Uuid& macroID) const;
  // Whether the details sections of trigger cards and step forms are open ("showStepDetails").
  bool showStepDetails() const;
  void setShowStepDetails(bool shown);

  // A run's record, at its start, while it waits and at its end.
  void record(const RunRecord& record);
  // Takes the runs that have ended off `runs`; those still going stay. The activity log keeps
  // them all.
  void clearRuns();
  // An event from a plugin: coding agents' sessions and when each agent was last heard.
  void noteAgent(const TriggerEvent& event);
  // The person picked a waiting session: it is dismissed and its app brought forward.
  void attend(const AgentActivity::Session& session);
  void dismissWaitingAgents();
  // The Quick Run shortcut or menu item: the palette opens, or closes when it is showing.
  void toggleQuickRun() { Q_EMIT quickRunToggled(); }
  // A registered shortcut was pressed: the Quick Run one toggles the palette, any other is a
  // "hotkey" event for the trigger it was registered for.
  void hotkeyPressed(const Uuid& id, const Hotkey& hotkey);

  // Service state the views show and change.
  void stopTimer(const std::string& name);
  void setGlobal(const std::string& name, Value value);
  void removeGlobal(const std::string& name);
  // The macros (switched on or not) with a trigger or a step, at any depth, of the plugin.
  std::vector<Macro> macrosUsing(std::string_view pluginID) const;
  std::vector<Macro> macrosUsingPayments() const;
  // The plugin host's operations, started at once; results reach plugins and pluginProblems.
  void reloadPlugins();
  void removePlugin(std::string id);
  // Whether the plugin's app runs, handed to `answer` on the main thread (nothing when the
  // manifest names no app).
  void askIfRunning(PluginManifest manifest, std::function<void(std::optional<bool>)> answer);
  // The folder of manifest files; empty without a plugin host.
  std::filesystem::path pluginsFolder() const;
  int paymentProblemCount() const;
  // The payment accounts' operations through the payments monitor, each started at once; none
  // does anything where there is no monitor. Results reach paymentAccounts and paymentStatus.
  bool hasPayments() const { return services_.payments != nullptr; }
  void checkPayments();
  void renamePaymentAccount(std::string id, std::string label);
  void removePaymentAccount(std::string id);
  // Called on the main thread once the provider and the keyring have answered: nothing when the
  // key was accepted and stored, else the failure (PaymentError, SecretError, ...).
  using PaymentOutcome = std::function<void(std::exception_ptr failure)>;
  // The key is tried with the provider before anything is stored; nothing is stored when it is
  // refused.
  void addPaymentAccount(PaymentProvider provider, std::string label, std::string key, bool testMode,
                         PaymentOutcome done);
  void replacePaymentKey(std::string id, std::string key, bool testMode, PaymentOutcome done);

  // The permissions the macros need and their last known status (read after every
  // synchronisation, after asking, when the desktop says one changed, and every 3 s while a
  // switched-on macro needs one that changes unannounced or the statuses are on screen). Only
  // while a view shows them are the statuses of permissions no macro needs read too: asking
  // for some (the calendar store) loads whole libraries. A permission is missing when its
  // recorded status is anything but granted.
  const std::map<Permission, Permission::Status>& permissionStatus() const { return permissionStatus_; }
  void refreshPermissions();
  // A view that shows the statuses came on screen (true) or went (false); while one is shown
  // they are read every 3 s.
  void showingPermissions(bool shown);
  // Whether the statuses are read every 3 s now.
  bool pollsPermissions() const { return permissionTimer_.isActive(); }
  // Asks the desktop for it, then reads the statuses again.
  void request(const Permission& permission);
  // What the person can do to allow the permission, in one sentence, when asking for it opened
  // no settings (the desktop has no settings program this knows); nothing otherwise.
  std::optional<std::string> permissionAdvice(const Permission& permission) const;
  // The permissions worth showing: notifications, accessibility, input monitoring, calendars and
  // location always, then every other one some macro (switched on or not) needs, in first-seen
  // order.
  std::vector<Permission> allPermissions() const;
  // Every permission some macro (switched on or not) needs, in first-seen order.
  std::vector<Permission> neededPermissions() const;
  std::vector<Macro> macrosNeeding(const Permission& permission) const;
  std::vector<Permission> missingPermissions(const Macro& macro) const;
  // The missing permissions of switched-on macros: denied, not asked yet or unavailable.
  int missingPermissionCount() const;

  // What the settings' fields ask of the computer. One lookup of where it is, shared by every
  // field that asks while it runs: `answer` gets "52.37000, 4.89000", or nothing where it can't
  // be had, on this object's thread and only while the object lives.
  void findLocation(std::function<void(std::optional<std::string>)> answer);
  // The names of the devices of a kind present now, read on the services' thread: `answer` gets
  // them (none where they can't be read) on this object's thread and only while the object lives.
  void findDevices(DeviceKind kind, std::function<void(std::vector<std::string>)> answer);
  // Plays a sound choice once as a preview, on the services' thread; a sound that can't be
  // played stays silent.
  void previewSound(std::string sound);

  // Links and files the application was asked to open.
  void open(const std::vector<std::string>& uris);

  // Imports and agents' proposals: every offer waits in `waitingImports` until it is decided;
  // the review shows `pendingImport`, one at a time.
  const std::optional<PendingImport>& pendingImport() const { return pendingImport_; }
  const std::vector<PendingImport>& waitingImports() const { return waitingImports_; }
  // Reads a macro file and queues it for review, or says in loadErrors why not; an agent's
  // proposal that the safety review refuses is declined at once.
  void offerImport(const std::filesystem::path& file);
  void chooseFileToImport();
  // The person's answer to an offer.
  void decide(PendingImport offer, bool accept);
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
  // A run that waits before every step; one at a time in the application.
  void stepThrough(const Uuid& macroID);
  void stepNext();
  void stepFinish();
  void stepStop();
  const std::optional<Stepping>& stepping() const { return stepping_; }
  // What the editor asks about a macro's runs and problems, from `runs` as it is now.
  bool isRunning(const Uuid& macroID) const;
  std::optional<RunRecord> lastRun(const Uuid& macroID) const;
  std::optional<RunRecord> lastHeld(const Uuid& macroID) const;
  // The last run's log of each step; a step that ran several times keeps its last pass.
  std::map<Uuid, StepLog> lastRunSteps(const Uuid& macroID) const;
  void dismissFailures(const Uuid& macroID);
  // The warnings of each trigger, condition and step.
  std::map<Uuid, std::vector<std::string>> issues(const Macro& macro) const;
  // The values the macro's triggers bring, each key once.
  std::vector<OutputSpec> triggerOutputs(const Macro& macro) const;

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
  // Puts an earlier version of a macro in place of the macro: an edit that can be undone.
  void restore(const MacroHistory::Version& version);
  // Before the application quits: a pending synchronisation and activity save happen now, and
  // every file waiting in the saver is written before this returns.
  void prepareToQuit();

 Q_SIGNALS:
  // What an assignment of the list changed; emitted before macrosChanged, with `macros` already
  // the new list.
  void macroListChanged(const brindlet::MacroListDiff& diff);
  void macrosChanged();
  // A setting was set or removed through the settings store, by whichever window.
  void defaultChanged(const std::string& key);
  void runsChanged();
  void globalsChanged();
  void isPausedChanged();
  void loadErrorsChanged();
  void showOnboardingChanged();
  void hotkeyConflictsChanged();
  void registryChanged();
  void pluginsChanged();
  void pluginProblemsChanged();
  void timersChanged();
  void timerCountdownChanged();
  void paymentAccountsChanged();
  void paymentStatusChanged();
  void agentsChanged();
  void usageChanged();
  void quickRunHotkeyVersionChanged();
  // The palette should open, or close when it is showing (the windows own it).
  void quickRunToggled();
  void permissionStatusChanged();
  // The application should bring its window forward.
  void activationRequested();
  void pendingImportChanged();
  void steppingChanged();
  void showStepDetailsChanged();
  void waitingImportsChanged();
  // The editor window should come forward, opening if needed.
  void editorRequested();

 private:
  // What both forms share; the object is a preview's when `isPreview` says so.
  AppModel(asio::any_io_executor mainThread, const ApplicationAssembler& assemble, bool isPreview,
           QObject* parent);
  // Every assignment is published.
  template <class T>
  void publish(T& field, T value, void (AppModel::*changed)()) {
    field = std::move(value);
    Q_EMIT(this->*changed)();
  }
  void load();
  void sync(const std::vector<Macro>& macros);
  void applySaveOutcomes(std::vector<SaveOutcome> outcomes);
  // The macros as shared copies: the saved copy where the macro is saved as it is.
  std::vector<MacroRef> sharedWithSaved(const std::vector<Macro>& macros) const;
  void answerStoredProposal(const Uuid& macroID);
  void registerHotkeys(const std::vector<Macro>& macros);
  void saveActivitySoon();
  void saveActivity();
  void installedPlugins(std::vector<PluginHost::Installed> plugins, std::vector<std::string> problems);
  void showTimers(std::vector<RunningTimer> timers);
  void refreshCountdown();
  void addLoadError(std::string text);
  void pausedBefore(const Uuid& stepID);
  void endStepping();
  // Records the change of the list to `next` as an undo step, or folds it into the last one.
  void noteChange(const std::vector<Macro>& next, const MacroListDiff& diff);
  // The name, or the name followed by " 2", " 3" and so on: the first no macro has.
  std::string unusedName(const std::string& name) const;
  void startPermissionTimer();
  // Whether a switched-on macro needs a permission that changes unannounced.
  bool needsPermissionPolling() const;
  void pollPermissionsAsNeeded();
  static asio::awaitable<void> readPermissions(QPointer<AppModel> self, std::vector<Permission> permissions,
                                               int generation);
  static asio::awaitable<void> askFor(QPointer<AppModel> self, Permission permission);
  void rememberWhenAgentsWereHeard();
  // Through the saver: the macro kept as an earlier version; the person's answer to a proposal.
  void keepVersion(const Macro& macro, Timestamp now);
  void decideProposal(const std::string& proposalID, const std::string& name, bool accepted);
  void listenForAgentRuns();
  // An app brought to the front also attends to its waiting agents' sessions.
  void attendActivatedApp(const TriggerEvent& event);
  void showPayments(std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status);

  ApplicationCallbacks callbacks();
  static asio::awaitable<void> startUp(QPointer<AppModel> self, asio::any_io_executor main,
                                       ApplicationServices services);
  static asio::awaitable<void> receive(std::shared_ptr<PluginHost> plugins, PluginEventMessage message);
  static asio::awaitable<void> runFromNotification(std::shared_ptr<Engine> engine, Uuid macroID);
  static asio::awaitable<void> runFromLink(std::shared_ptr<Engine> engine, PluginProtocol::RunRequest request);
  static asio::awaitable<void> expireAgents(QPointer<AppModel> self);
  // The macro is the one the request names in the list, if any.
  static asio::awaitable<void> answerAgentRun(std::shared_ptr<Engine> engine, std::shared_ptr<Bus> bus,
                                              AgentRun::Request request, std::optional<Macro> macro);
  // Starts the work on the main thread; its failure is told on standard error as "Couldn't
  // <what>: <why>".
  void spawn(std::string what, asio::awaitable<void> work);

  asio::any_io_executor main_;
  bool isPreview_ = false;
  ApplicationServices services_;
  EditorState editor_;
  std::shared_ptr<TriggerRoute> triggers_ = std::make_shared<TriggerRoute>();
  std::shared_ptr<FileChooser> fileChooser_;
  QPointer<QUndoStack> undoStack_;
  std::optional<Stepping> stepping_;
  mutable std::optional<bool> showStepDetails_;  // read from the settings once
  std::shared_ptr<StepGate> gate_;
  bool isRestoring_ = false;
  Timestamp lastUndoPoint_ = Timestamp::min();
  std::optional<Uuid> lastChangedMacro_;
  ExternalEvents external_;
  std::vector<BusSubscription> subscriptions_;

  std::vector<Macro> macros_;
  std::vector<RunRecord> runs_;
  Value::Dict globals_;
  bool isPaused_ = false;
  std::vector<std::string> loadErrors_;
  bool showOnboarding_ = true;
  std::set<Uuid> hotkeyConflicts_;
  Registry registry_;
  std::vector<PluginHost::Installed> plugins_;
  std::vector<std::string> pluginProblems_;
  std::vector<RunningTimer> timers_;
  std::optional<std::string> timerCountdown_;
  std::vector<PaymentAccount> paymentAccounts_;
  PaymentsMonitor::Statuses paymentStatus_;
  AgentActivity agents_;
  std::map<Uuid, MacroUsage> usage_;
  int quickRunHotkeyVersion_ = 0;
  std::optional<PendingImport> pendingImport_;
  std::vector<PendingImport> waitingImports_;
  std::map<Permission, Permission::Status> permissionStatus_;
  std::map<Permission, std::string> permissionAdvice_;

  std::map<Uuid, MacroRef> saved_;  // shared with the engine
  // Proposals accepted whose macro is not yet written, by the macro's id.
  struct AcceptedProposal {
    std::string proposalID;
    std::string name;
  };
  std::map<Uuid, AcceptedProposal> answersAfterSave_;
  // How the macro files' saves end, heard back from the saver.
  std::shared_ptr<SaveOutcomes> saveOutcomes_;
  std::uint64_t syncPasses_ = 0;
  std::uint64_t reportedPass_ = 0;  // the pass whose failed saves loadErrors shows
  std::vector<Uuid> savedOrder_;
  SystemMonitors::Needs lastNeeds_;
  std::optional<std::map<Uuid, Hotkey>> registeredHotkeys_;
  std::set<Uuid> counted_;
  ActivityLog activity_;
  QTimer syncSoon_;
  QTimer activitySaveSoon_;
  QTimer countdownTick_;
  QTimer permissionTimer_;
  int permissionReads_ = 0;  // the latest read publishes
  int permissionViews_ = 0;  // views on screen that show the statuses
};

}  // namespace brindlet
