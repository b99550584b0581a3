// The permission statuses: when one that was missing is granted, the owner hears of it, so that
// the watchers waiting for it start. Statuses the desktop announces are read again when it does;
// the others are polled only while they matter.
#include "core/permission_state.h"

#include <asio/post.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "core/detached_task.h"

namespace brindlet {

namespace {

constexpr int permissionPeriod = 3000;  // milliseconds

bool contains(const std::vector<Permission>& list, const Permission& permission) {
  return std::find(list.begin(), list.end(), permission) != list.end();
}

}  // namespace

PermissionState::PermissionState(asio::any_io_executor mainThread, std::shared_ptr<PermissionSource> source,
                                 const std::vector<Macro>& macros, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), source_(std::move(source)), macros_(macros) {
  timer_.setInterval(permissionPeriod);
  connect(&timer_, &QTimer::timeout, this, &PermissionState::refresh);
}

void PermissionState::start() {
  if (source_) {
    source_->onChange([main = main_, self = QPointer<PermissionState>(this)] {
      asio::post(main, [self] {
        if (PermissionState* state = self.data()) state->refresh();
      });
    });
  }
  refresh();
}

bool PermissionState::needsPolling() const {
  return std::any_of(macros_.begin(), macros_.end(), [](const Macro& macro) {
    if (!macro.isEnabled) return false;
    const std::vector<Permission> required = Permissions::required(macro);
    return std::any_of(required.begin(), required.end(), &Permissions::changesUnannounced);
  });
}

void PermissionState::showing(bool shown) {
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
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

void PermissionState::refresh() {
  pollAsNeeded();
  if (!source_) return;
  startDetached(main_, "read the permissions",
                read(QPointer<PermissionState>(this), views_ > 0 ? allPermissions() : neededPermissions(), ++reads_));
}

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
  if (state == nullptr || generation != state->reads_ || fresh == state->status_) co_return;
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
    state->advice_.insert_or_assign(permission, std::move(*advice));
  } else {
    state->advice_.erase(permission);
  }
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
  std::vector<Permission> needed;
  for (const Macro& macro : macros_) {
    for (const Permission& permission : Permissions::required(macro)) {
      if (!contains(needed, permission)) needed.push_back(permission);
    }
  }
  return needed;
}

std::vector<Macro> PermissionState::macrosNeeding(const Permission& permission) const {
  std::vector<Macro> needing;
  for (const Macro& macro : macros_) {
    if (contains(Permissions::required(macro), permission)) needing.push_back(macro);
  }
  return needing;
}

std::vector<Permission> PermissionState::missingPermissions(const Macro& macro) const {
  std::vector<Permission> missing;
  for (const Permission& permission : Permissions::required(macro)) {
    const auto recorded = status_.find(permission);
    if (recorded != status_.end() && !recorded->second.isGranted()) missing.push_back(permission);
  }
  return missing;
}

int PermissionState::missingPermissionCount() const {
  // Denied, not asked yet or unavailable: each keeps a switched-on macro from working.
  std::set<Permission> missing;
  for (const Macro& macro : macros_) {
    if (!macro.isEnabled) continue;
    for (const Permission& permission : missingPermissions(macro)) missing.insert(permission);
  }
  return static_cast<int>(missing.size());
}

}  // namespace brindlet
