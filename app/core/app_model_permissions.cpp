// The application object's permission state: which permissions the macros need, their last
// known status, and asking for them. When a permission that was missing is granted, the
// monitors are configured again so that the watchers waiting for it start.
#include <QPointer>

#include <algorithm>
#include <set>
#include <utility>

#include "core/app_model.h"

namespace brindlet {

namespace {

constexpr int permissionPeriod = 3000;  // milliseconds

bool contains(const std::vector<Permission>& list, const Permission& permission) {
  return std::find(list.begin(), list.end(), permission) != list.end();
}

}  // namespace

void AppModel::startPermissionTimer() {
  permissionTimer_.setInterval(permissionPeriod);
  connect(&permissionTimer_, &QTimer::timeout, this, &AppModel::refreshPermissions);
  permissionTimer_.start();
}

void AppModel::refreshPermissions() {
  // While no macro needs a permission there is nothing to follow: the timer rests until one does.
  // A reading asked for meanwhile (the Permissions page coming into view) still covers them all.
  const bool needed = std::any_of(macros_.begin(), macros_.end(),
                                  [](const Macro& macro) { return !Permissions::required(macro).empty(); });
  if (!needed) {
    permissionTimer_.stop();
  } else {
    permissionTimer_.start();
  }
  if (!services_.permissions) return;
  spawn("read the permissions", readPermissions(QPointer<AppModel>(this), allPermissions(), ++permissionReads_));
}

asio::awaitable<void> AppModel::readPermissions(QPointer<AppModel> self, std::vector<Permission> permissions,
                                                int generation) {
  std::shared_ptr<Permissions> source;
  if (AppModel* model = self.data()) source = model->services_.permissions;
  if (!source) co_return;
  std::map<Permission, Permission::Status> fresh;
  for (const Permission& permission : permissions) {
    Permission::Status status = co_await source->status(permission);
    fresh.insert_or_assign(permission, std::move(status));
  }
  AppModel* model = self.data();
  if (model == nullptr || generation != model->permissionReads_ || fresh == model->permissionStatus_) co_return;
  const bool newlyGranted = std::any_of(fresh.begin(), fresh.end(), [model](const auto& entry) {
    const auto recorded = model->permissionStatus_.find(entry.first);
    return entry.second.isGranted() && recorded != model->permissionStatus_.end() && !recorded->second.isGranted();
  });
  model->permissionStatus_ = std::move(fresh);
  Q_EMIT model->permissionStatusChanged();
  if (newlyGranted && model->services_.monitors) model->services_.monitors->configure(model->lastNeeds_);
}

void AppModel::request(const Permission& permission) {
  if (!services_.permissions) return;
  spawn("ask for a permission", askFor(QPointer<AppModel>(this), permission));
}

asio::awaitable<void> AppModel::askFor(QPointer<AppModel> self, Permission permission) {
  std::shared_ptr<Permissions> source;
  if (AppModel* model = self.data()) source = model->services_.permissions;
  if (!source) co_return;
  co_await source->request(permission);
  if (AppModel* model = self.data()) model->refreshPermissions();
}

std::vector<Permission> AppModel::allPermissions() const {
  std::vector<Permission> all{Permission::notifications(), Permission::accessibility(),
                              Permission::inputMonitoring(), Permission::calendars(), Permission::location()};
  for (const Macro& macro : macros_) {
    for (const Permission& permission : Permissions::required(macro)) {
      if (!contains(all, permission)) all.push_back(permission);
    }
  }
  return all;
}

std::vector<Macro> AppModel::macrosNeeding(const Permission& permission) const {
  std::vector<Macro> needing;
  for (const Macro& macro : macros_) {
    if (contains(Permissions::required(macro), permission)) needing.push_back(macro);
  }
  return needing;
}

std::vector<Permission> AppModel::missingPermissions(const Macro& macro) const {
  std::vector<Permission> missing;
  for (const Permission& permission : Permissions::required(macro)) {
    const auto recorded = permissionStatus_.find(permission);
    if (recorded != permissionStatus_.end() && !recorded->second.isGranted()) missing.push_back(permission);
  }
  return missing;
}

int AppModel::missingPermissionCount() const {
  std::set<Permission> missing;
  for (const Macro& macro : macros_) {
    if (!macro.isEnabled) continue;
    for (const Permission& permission : missingPermissions(macro)) missing.insert(permission);
  }
  return static_cast<int>(std::count_if(missing.begin(), missing.end(), [this](const Permission& permission) {
    const Permission::Status::Case status = permissionStatus_.at(permission).kase();
    return status == Permission::Status::Case::denied || status == Permission::Status::Case::notAsked;
  }));
}

}  // namespace brindlet
