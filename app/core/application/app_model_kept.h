#pragma once
// What the application object keeps for itself beside what it publishes: what is on disk and
// how its saves end, the undo bookkeeping, the links and files waiting for their handlers, and
// the runs' bookkeeping (those counted, the activity log, the feed); and the helpers that need
// no place in its header (the start-up task, the services' callbacks, the saver's outcomes, the
// plugin host's report). Only the object's own files include it.
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

#include <asio/awaitable.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/recent_ids.h"
#include "core/application/app_model.h"
#include "core/application/external_events.h"
#include "core/application/run_batch.h"
#include "core/application/save_outcomes.h"
#include "monitors/system_monitors.h"
#include "stores/activity_log.h"

namespace brindlet {

struct AppModel::Kept {
  // The feed publishes through `model`'s runsChanged and runsRecorded.
  explicit Kept(AppModel& model);

  // The macros as shared copies: the saved copy where the macro is saved as it is.
  std::vector<MacroRef> sharedWithSaved(const std::vector<Macro>& macros) const;
  // The macro with the id, else the list's end.
  static std::vector<Macro>::const_iterator find(const std::vector<Macro>& macros, const Uuid& id);
  // Whether a change that touched this macro (nothing: none or several) folds into the undo
  // step on top; the change is remembered for the next one.
  bool folds(const std::optional<Uuid>& touched, Timestamp now);
  // A pass's save of a macro that changed since it was saved, or the delete of one gone from
  // the list; `saved` follows at once.
  void save(AppModel& model, const Macro& macro, std::uint64_t pass, Timestamp now);
  void remove(AppModel& model, const Uuid& id, std::uint64_t pass, Timestamp now);
  // The name, or the name followed by " 2", " 3" and so on: the first none of `macros` has.
  static std::string unusedName(const std::vector<Macro>& macros, const std::string& name);
  // The services' callbacks: what reaches the engine at once, and what reaches `owner` on the
  // main thread while it lives.
  static ApplicationCallbacks callbacks(AppModel& owner);
  static asio::awaitable<void> startUp(QPointer<AppModel> self, asio::any_io_executor main,
                                       ApplicationServices services);
  // What the saver reports of a pass.
  void applySaveOutcomes(AppModel& model, std::vector<SaveOutcome> outcomes);
  // The plugin host's report: the plugins join the catalogue, which goes to the engine.
  static void installedPlugins(AppModel& model, std::vector<PluginHost::Installed> plugins,
                               std::vector<std::string> problems);

  QPointer<QUndoStack> undoStack;
  bool isRestoring = false;
  Timestamp lastUndoPoint = Timestamp::min();
  std::optional<Uuid> lastChangedMacro;
  ExternalEvents external;

  std::map<Uuid, MacroRef> saved;  // shared with the engine
  // The macros the next synchronisation looks at: those added, edited or removed since the
  // last one, and those whose save or delete failed.
  std::set<Uuid> unsynced;
  std::map<Uuid, Timestamp> changedAt;  // when each macro was last changed
  // How the macro files' saves end, heard back from the saver.
  std::shared_ptr<SaveOutcomes> saveOutcomes;
  std::uint64_t syncPasses = 0;
  std::uint64_t reportedPass = 0;  // the pass whose failed saves loadErrors shows
  std::vector<Uuid> savedOrder;
  SystemMonitors::Needs lastNeeds;
  QTimer syncSoon;

  // The runs that counted towards the macros' usage; a record comes again only while its run is
  // recent, so the last few thousand are enough.
  RecentIDs counted{4096};
  QTimer usageSaveSoon;  // the counts are written at most once a second
  ActivityLog activity;
  QTimer activitySaveSoon;
  RunFeed runFeed;
};

}  // namespace brindlet
