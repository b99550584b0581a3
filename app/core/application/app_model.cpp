/*
 * Builds the application's central model, wires its topic objects together and carries changes of
 * the macro list through. A change enters by setMacros or setMacro, which note it for undo,
 * replace the content of macros_, tell the ledger and publish it. Publishing signals the listeners
 * and starts a short timer, whose timeout runs the sync pass. The constructor loads the stored
 * state before it runs the first pass and spawns the start-up work. On quitting, prepareToQuit
 * does at once what is still waiting.
 */
#include "core/application/app_model.h"

#include <QPointer>

#include <algorithm>
#include <utility>

#include "base/brindlet_error.h"
#include "core/detached_task.h"
#include "templates/samples.h"
#include "model/macro_order.h"
#include "stores/json_file.h"

namespace brindlet {

// Nearly everything after services_ is built from main_ and services_. Members are initialised in
// the order the class declares them, not the order of this list, so these two must stay declared
// ahead of the rest.
AppModel::AppModel(asio::any_io_executor mainThread, const ApplicationAssembler& assemble, QObject* parent)
    : QObject(parent),
      main_(std::move(mainThread)),
      services_(assemble(callbacks(*this))),
      editor_([this] { return services_.now(); }),
      stepper_(main_, services_.engine.engine, editor_),
      session_(main_, services_.engine.engine),
      permissions_(main_, services_.permissions, source_, registry_),
      offers_(main_, services_, editor_,
              Offers::Owner{.macros = source_,
                            .registry = registry_,
                            .add = [this](Macro macro) { return add(std::move(macro)); },
                            .replace = [this](const Uuid& id, const Macro& accepted) { replace(id, accepted); },
                            .saveNow = [this] { sync(true); }}),
      plugins_(main_, services_.plugins, source_),
      payments_(main_, services_.payments, services_.now, source_),
      agents_(main_, services_, source_),
      globals_(main_, services_.engine.globals),
      timers_(main_, services_.engine.timers, services_.now),
      lookups_(main_, services_),
      shortcuts_(services_),
      questions_(services_, source_, registry_,
                 [this](std::string text) { session_.addLoadError(std::move(text)); }),
      saveOutcomes_(SaveOutcomes::create(main_,
                                         [self = QPointer<AppModel>(this)](std::vector<SaveOutcome> outcomes) {
                                           // Outcomes can arrive after the model has been
                                           // destroyed; the QPointer is null by then and they are
                                           // dropped.
                                           if (self) self->applySaveOutcomes(std::move(outcomes));
                                         })),
      runLog_(
          [this](const RunBatch& batch) {
            Q_EMIT runsChanged();
            Q_EMIT runsRecorded(batch);
          },
          [this] { services_.stores.usage->save(usage_); }, services_.stores.activity) {
  syncSoon_.setSingleShot(true);
  // Each start() begins the interval anew, so a burst of edits ends in one pass: changes at 0, 100
  // and 200 ms are synced together at about 450 ms.
  syncSoon_.setInterval(250);
  connect(&syncSoon_, &QTimer::timeout, this, [this] { sync(); });

  triggers_->connect(services_.engine.engine, services_.executor, services_.now);
  // A permission granted starts the watchers that waited for it.
  connect(&permissions_, &PermissionState::granted, this, [this] {
    // The needs themselves haven't changed, so those of the last pass are applied again.
    if (services_.monitors) services_.monitors->configure(lastNeeds_);
  });
  // The topics hear of a change first, then the views.
  connect(&source_, &MacroSource::listChanged, this, &AppModel::macroListChanged);
  connect(&source_, &MacroSource::macrosChanged, this, &AppModel::macrosChanged);
  // A new Quick Run shortcut is registered with the macros' next pass.
  connect(&shortcuts_, &Shortcuts::quickRunVersionChanged, this,
          [this] { QTimer::singleShot(0, this, [this] { sync(); }); });
  connect(&offers_, &Offers::problem, this, [this](const std::string& text) { session_.addLoadError(text); });
  connect(&offers_, &Offers::shown, this, &AppModel::showEditor);
  const ApplicationStores& stores = services_.stores;
  // A change made on this thread is told at once, one made on another thread here after it;
  // the destructor takes the listener off.
  stores.defaults->setOnChange([this](const std::string& key) {
    QMetaObject::invokeMethod(this, [this, key] { Q_EMIT defaultChanged(key); });
  });
  session_.setShowOnboarding(!stores.defaults->boolValue("hasOnboarded"));
  registry_ = services_.registry();
  runLog_.setActivity(ActivityLog::load(stores.activity));
  // Made before the selection handler is connected and before load(), which selects the first
  // macro: the handler uses versions_ without a test.
  versions_ = std::make_unique<MacroVersions>(main_, services_.engine.saver, stores.history);
  connect(&editor_, &EditorState::selectionChanged, this, [this] {
    const std::optional<SidebarItem>& selected = editor_.selection();
    // A selection that isn't a macro, or none, passes nullopt, so the versions of the macro
    // selected before don't stay on show.
    versions_->show(selected && selected->kind == SidebarItem::Kind::macro ? std::optional(selected->macro)
                                                                           : std::nullopt);
  });
  load();
  // A settings file that couldn't be read was kept aside: the person hears of it once.
  try {
    if (auto notice = services_.stores.defaults->takeSetAsideNotice()) session_.addLoadError(std::move(*notice));
  } catch (const BrindletError& error) {
    // A failure to fetch the notice becomes a load error itself, and the start goes on.
    session_.addLoadError(error.description());
  }

  agents_.readLastHeard();
  usage_ = services_.stores.usage->load();
  // The recent runs start with those the activity log kept, so what the windows say of a
  // macro's past runs agrees with its run counts after a restart.
  runs_ = runLog_.activity().records();
  // Runs directly instead of through the timer, and only now that the macros, usage counts and
  // recent runs are in place.
  sync(true);
  permissions_.start();
  spawn("gather what start-up finds", gatherStartUp(QPointer<AppModel>(this), services_.monitors));
  // Goes through spawnOnServices, so a preview skips it, whereas the gathering above is spawned in
  // a preview too.
  spawnOnServices("start the application", startUp(QPointer<AppModel>(this), main_, services_));
}

// The listener captures `this`, so a change of the defaults after destruction would call into a
// dead object if it stayed set.
AppModel::~AppModel() { services_.stores.defaults->setOnChange({}); }

void AppModel::spawn(std::string what, asio::awaitable<void> work) {
  startDetached(main_, std::move(what), std::move(work));
}

// In a preview the awaitable is destroyed without having started, so none of its body runs.
void AppModel::spawnOnServices(std::string what, asio::awaitable<void> work) {
  if (!services_.isPreview) spawn(std::move(what), std::move(work));
}

void AppModel::load() {
  MacroStore& store = *services_.stores.macros;
  // Tells a first start from an emptied list. A store that exists but holds no macros gives an
  // empty list; the samples appear only where there was no store.
  const bool existed = store.exists();
  MacroStore::Loaded loaded = store.loadAll();
  const SavedFile& order = services_.stores.order;
  std::vector<Uuid> savedOrder =
      JsonFile::load(order, "the order of its macros", MacroOrder::decode).value_or(std::vector<Uuid>{});
  // Has to come before loaded.macros is moved from below. The ledger is given what the store
  // returned, so the samples of a first start aren't in it.
  ledger_.load(loaded.macros, savedOrder);
  if (existed) {
    macros_ = MacroOrder::arranged(std::move(loaded.macros), savedOrder);
  } else {
    macros_ = {MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace()};
  }
  session_.addLoadErrors(std::move(loaded.errors), true);
  if (!macros_.empty()) editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, macros_.front().id});
}

// The order matters: the difference and the undo step both need the old list, which is still in
// macros_ until the assignment.
void AppModel::setMacros(std::vector<Macro> macros) {
  const MacroListDiff diff = MacroListDiff::between(macros_, macros);
  noteChange(macros, diff);
  macros_ = std::move(macros);
  ledger_.changed(diff, services_.now());
  publish(diff);
}

// Replaces a macro already in the list. An unknown id or an identical macro changes nothing, so no
// undo step, signal or pass follows.
void AppModel::setMacro(Macro macro) {
  const auto found = find(macros_, macro.id);
  if (found == macros_.cend() || *found == macro) return;
  Macro& current = macros_[static_cast<std::size_t>(found - macros_.cbegin())];
  // Needs the old and the new macro side by side, so it comes before the overwrite. After the move
  // `macro` is spent, which is why the id is then read from `current`.
  noteEdit(current, macro);
  current = std::move(macro);
  ledger_.edited(current.id, services_.now());
  publish(MacroListDiff{.inserted = {}, .removed = {}, .moved = {}, .changed = {current.id}});
}

void AppModel::publish(const MacroListDiff& diff) {
  // An empty difference skips this signal only; macrosChanged still goes out and the timer still
  // starts.
  if (!diff.empty()) Q_EMIT source_.listChanged(diff);
  Q_EMIT source_.macrosChanged();
  syncSoon_.start();
}

std::vector<Macro>::const_iterator AppModel::find(const std::vector<Macro>& macros, const Uuid& id) {
  return std::find_if(macros.begin(), macros.end(), [&](const Macro& macro) { return macro.id == id; });
}

void AppModel::open(const std::vector<std::string>& uris) { external_.open(uris); }

void AppModel::runRequested(std::string object) { agents_.runRequested(std::move(object)); }

void AppModel::prepareToQuit() {
  endRunsUnderWay();
  // A pass also where a macro's failed save or delete waits for one: the disk may have room again.
  if (syncSoon_.isActive() || ledger_.waitsForAPass()) sync();
  runLog_.writeWaiting();
  globals_.writeNow();
  services_.engine.saver->retryFailed();  // the disk may have room again
  // The saver comes last, so that anything the steps above handed to it is flushed as well.
  services_.engine.saver->flush();
}

}  // namespace brindlet
