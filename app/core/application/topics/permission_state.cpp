// The permission statuses: when one that was missing is granted, the owner hears of it, so that
// the watchers waiting for it start. Statuses the desktop announces are read again when it does;
// the others are polled only while they matter.
#include "core/application/topics/permission_state.h"

#include <asio/post.hpp>

#include <algorithm>
#include <utility>

#include "core/detached_task.h"

namespace brindlet {

namespace {

constexpr int permissionPeriod = 3000;  // milliseconds
constexpr int longestPeriod = 60000;

bool contains(const std::vector<Permission>& list, const Permission& permission) {
  return std::find(list.begin(), list.end(), permission) != list.end();
}

}  // namespace

// Only sets the timer up; it starts ticking when pollAsNeeded first finds a reason, which start()
// brings about through refresh.
PermissionState::PermissionState(asio::any_io_executor mainThread, std::shared_ptr<PermissionSource> source,
                                 const MacroSource& macros, const Registry& registry, QObject* parent)
    : QObject(parent),
      main_(std::move(mainThread)),
      source_(std::move(source)),
      macros_(macros),
      registry_(registry),
      restingPeriod_(permissionPeriod) {
  timer_.setInterval(permissionPeriod);
  connect(&timer_, &QTimer::timeout, this, &PermissionState::refresh);
  connect(&macros_, &MacroSource::listChanged, this, &PermissionState::listChanged);
  connect(&macros_, &MacroSource::macrosChanged, this, &PermissionState::neededChanged);
}

void PermissionState::start() {
  if (source_) {
    // The source may call back on another thread, so the callback touches no member and only
    // posts. The pointer is looked at once the handler runs on the main thread, where the object
    // may already be gone.
    source_->onChange([main = main_, self = QPointer<PermissionState>(this)] {
      asio::post(main, [self] {
        if (PermissionState* state = self.data()) state->refresh();
      });
    });
  }
  refresh();
}

// The keys of `counts` are enough to go by, because remove erases a permission as its count
// reaches zero.
bool PermissionState::needsPolling() const {
  const std::map<Permission, int>& needed = enabledNeeds().counts;
  return std::any_of(needed.begin(), needed.end(),
                     [](const auto& entry) { return Permissions::changesUnannounced(entry.first); });
}

// The macro must not be counted already: a second add would raise the counts twice, while
// `byMacro` keeps a single list to take back. A switched-off macro leaves no entry.
void PermissionState::EnabledNeeds::add(const Macro& macro, const Registry& registry) {
  if (!macro.isEnabled) return;
  std::vector<Permission> required = Permissions::required(macro, registry);
  for (const Permission& permission : required) ++counts[permission];
  byMacro.insert_or_assign(macro.id, std::move(required));
}

// Takes back the list stored by add and doesn't work it out anew, since the macro may have been
// edited since. If two macros need location its count is 2; removing one leaves 1, removing the
// other erases the key. An unknown or switched-off macro changes nothing.
void PermissionState::EnabledNeeds::remove(const Uuid& macroID) {
  const auto found = byMacro.find(macroID);
  if (found == byMacro.end()) return;
  for (const Permission& permission : found->second) {
    const auto counted = counts.find(permission);
    if (--counted->second == 0) counts.erase(counted);
  }
  byMacro.erase(found);
}

// Built on first use and kept until listChanged resets it, so the returned reference shouldn't be
// held across a change of the list.
const PermissionState::EnabledNeeds& PermissionState::enabledNeeds() const {
  if (!enabledNeeds_) {
    enabledNeeds_.emplace();
    for (const Macro& macro : macros_.macros()) enabledNeeds_->add(macro, registry_);
  }
  return *enabledNeeds_;
}

void PermissionState::listChanged(const MacroListDiff& diff) {
  needed_.reset();
  restingPeriod_ = permissionPeriod;
  if (!enabledNeeds_) return;
  // Only an edit of exactly one macro is patched in place. Insertions, removals, several edits or
  // a diff with no changed macro drop the whole tally, and the next enabledNeeds() rebuilds it.
  if (!diff.inserted.empty() || !diff.removed.empty() || diff.changed.size() != 1) {
    enabledNeeds_.reset();
    return;
  }
  const Uuid& id = diff.changed.front();
  // Removing before adding covers each kind of edit: a macro just switched off is taken out and
  // add then ignores it, and one just switched on has nothing to take out.
  enabledNeeds_->remove(id);
  const auto edited = std::find_if(macros_.macros().begin(), macros_.macros().end(), [&](const Macro& macro) { return macro.id == id; });
  if (edited != macros_.macros().end()) enabledNeeds_->add(*edited, registry_);
}

void PermissionState::showing(bool shown) {
  // Views are counted, so closing one of two leaves the fast polling on. The floor of zero keeps a
  // surplus `false` from cancelling out a later `true`.
  views_ = std::max(0, views_ + (shown ? 1 : -1));
  if (shown) {
    refresh();
  } else {
    pollAsNeeded();
  }
}

void PermissionState::pollAsNeeded() {
  // The timer rests while nothing it would read can change unannounced or be seen.
  if (views_ > 0 || needsPolling()) {
    const int period = views_ > 0 ? permissionPeriod : restingPeriod_;
    // Setting the interval of a running QTimer restarts its countdown, as start() would. Both are
    // skipped when nothing changes, so frequent calls can't keep putting off the next poll.
    if (timer_.interval() != period) timer_.setInterval(period);
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

void PermissionState::readFound(bool unchanged) {
  // With unchanged reads the pause goes 3000, 6000, 12000, 24000, 48000 and then 60000, as 96000
  // is capped. It grows while a view is shown too, though it is used only once no view is left.
  restingPeriod_ = unchanged ? std::min(restingPeriod_ * 2, longestPeriod) : permissionPeriod;
  // A read that ends after the timer was stopped must not start it again.
  if (timer_.isActive()) pollAsNeeded();
}

void PermissionState::refresh() {
  pollAsNeeded();
  if (!source_) return;
  // Each read takes the next number, and read() compares it with `reads_` when it finishes. If
  // read 5 starts while read 4 is under way, the result of 4 is discarded whenever it arrives.
  startDetached(main_, "read the permissions",
                read(QPointer<PermissionState>(this), views_ > 0 ? allPermissions() : neededAtRest(), ++reads_));
}

std::vector<Permission> PermissionState::neededAtRest() const {
  std::vector<Permission> needs;
  for (const Permission& permission : neededPermissions()) {
    if (permission == Permission::calendars() && !enabledNeeds().counts.contains(permission)) continue;
    needs.push_back(permission);
  }
  return needs;
}

// Static, with a guarded pointer, because the object may be destroyed while a status is awaited.
// The source is copied into the frame so that it outlives the object, and `self` is looked up
// again after the last wait.
asio::awaitable<void> PermissionState::read(QPointer<PermissionState> self, std::vector<Permission> permissions,
                                            int generation) {
  std::shared_ptr<PermissionSource> source;
  if (PermissionState* state = self.data()) source = state->source_;
  if (!source) co_return;
  std::map<Permission, Permission::Status> fresh;
  for (const Permission& permission : permissions) {
    Permission::Status status = co_await source->status(permission);
    fresh.insert_or_assign(permission, std::move(status));
  }
  PermissionState* state = self.data();
  if (state == nullptr || generation != state->reads_) co_return;
  // Has to come before `status_` is replaced. The maps are compared with their keys, so reading a
  // different set of permissions, as when a view closes, also counts as a change and brings the
  // pause back to 3 s.
  state->readFound(fresh == state->status_);
  if (fresh == state->status_) co_return;
  // Needs an earlier record that was not granted, so the first read, with `status_` still empty,
  // never reports a grant. It is worked out before the move below overwrites the old statuses.
  const bool newlyGranted = std::any_of(fresh.begin(), fresh.end(), [state](const auto& entry) {
    const auto recorded = state->status_.find(entry.first);
    return entry.second.isGranted() && recorded != state->status_.end() && !recorded->second.isGranted();
  });
  state->status_ = std::move(fresh);
  Q_EMIT state->statusChanged();
  if (newlyGranted) Q_EMIT state->granted();
}

void PermissionState::request(const Permission& permission) {
  if (!source_) return;
  startDetached(main_, "ask for a permission", askFor(QPointer<PermissionState>(this), permission));
}

asio::awaitable<void> PermissionState::askFor(QPointer<PermissionState> self, Permission permission) {
  std::shared_ptr<PermissionSource> source;
  if (PermissionState* state = self.data()) source = state->source_;
  if (!source) co_return;
  std::optional<std::string> advice = co_await source->request(permission);
  PermissionState* state = self.data();
  if (state == nullptr) co_return;
  if (advice) {
    // Advice lasts until the permission is asked for again; a request that returns none clears it.
    state->advice_.insert_or_assign(permission, std::move(*advice));
  } else {
    state->advice_.erase(permission);
  }
  // Advice has no signal of its own, so this one announces it even if the statuses turn out
  // unchanged, in which case the read below emits nothing.
  Q_EMIT state->statusChanged();
  state->refresh();
}

std::optional<std::string> PermissionState::advice(const Permission& permission) const {
  const auto found = advice_.find(permission);
  if (found == advice_.end()) return std::nullopt;
  return found->second;
}

std::vector<Permission> PermissionState::allPermissions() const {
  std::vector<Permission> all{Permission::notifications(), Permission::accessibility(),
                              Permission::inputMonitoring(), Permission::calendars(), Permission::location()};
  for (const Permission& permission : neededPermissions()) {
    if (!contains(all, permission)) all.push_back(permission);
  }
  return all;
}

std::vector<Permission> PermissionState::neededPermissions() const {
  // The cache keeps the order of the macro list, so listChanged drops it on every change and
  // doesn't patch it.
  if (!needed_) {
    needed_.emplace();
    for (const Macro& macro : macros_.macros()) {
      for (const Permission& permission : Permissions::required(macro, registry_)) {
        if (!contains(*needed_, permission)) needed_->push_back(permission);
      }
    }
  }
  return *needed_;
}

std::vector<Macro> PermissionState::macrosNeeding(const Permission& permission) const {
  std::vector<Macro> needing;
  for (const Macro& macro : macros_.macros()) {
    if (contains(Permissions::required(macro, registry_), permission)) needing.push_back(macro);
  }
  return needing;
}

std::vector<Permission> PermissionState::missingPermissions(const Macro& macro) const {
  std::vector<Permission> missing;
  for (const Permission& permission : Permissions::required(macro, registry_)) {
    const auto recorded = status_.find(permission);
    // A permission without a recorded status is not reported as missing, so the list is empty
    // until a first read has published.
    if (recorded != status_.end() && !recorded->second.isGranted()) missing.push_back(permission);
  }
  return missing;
}

int PermissionState::missingPermissionCount() const {
  // Denied, not asked yet or unavailable: each keeps a switched-on macro from working.
  const std::map<Permission, int>& needed = enabledNeeds().counts;
  // Counts permissions, not macros: two switched-on macros that both lack location add 1.
  return static_cast<int>(std::count_if(needed.begin(), needed.end(), [&](const auto& entry) {
    const auto recorded = status_.find(entry.first);
    return recorded != status_.end() && !recorded->second.isGranted();
  }));
}

}  // namespace brindlet
