#include "core/fields/app_catalog.h"

#include <algorithm>
#include <utility>

#include "text/text.h"

namespace brindlet {

AppCatalog::AppCatalog(std::shared_ptr<InstalledApps> installed, std::shared_ptr<RunningApps> running)
    : installed_(std::move(installed)), running_(std::move(running)) {}

std::string AppCatalog::name(std::string_view id) {
  if (const auto known = names_.find(id); known != names_.end()) return known->second;
  std::optional<InstalledApp> app = installed_->find(id);
  std::string name = app && !app->name.empty() ? app->name : std::string(id);
  names_.emplace(std::string(id), name);
  return name;
}

std::optional<std::string> AppCatalog::icon(std::string_view id) {
  if (const auto known = icons_.find(id); known != icons_.end()) return known->second;
  std::optional<InstalledApp> app = installed_->find(id);
  if (!app) return std::nullopt;
  icons_.emplace(std::string(id), app->icon);
  return app->icon;
}

void AppCatalog::remember(const std::string& id, const std::string& name, const std::optional<std::string>& icon) {
  names_.insert_or_assign(id, name);
  if (icon) icons_.insert_or_assign(id, *icon);
}

std::vector<AppCatalog::Entry> AppCatalog::running() {
  std::vector<Entry> apps;
  for (const RunningApp& app : running_->list()) {
    const std::optional<InstalledApp> entry = installed_->find(app.desktopID);
    if (entry && entry->listed) apps.push_back({app.desktopID, entry->name});
  }
  // UTF-8 texts compare byte by byte in the order of their code points.
  std::stable_sort(apps.begin(), apps.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return apps;
}

std::vector<AppCatalog::Entry> AppCatalog::installed() {
  std::vector<Entry> apps;
  for (InstalledApp& app : installed_->all()) {
    if (app.listed) apps.push_back({std::move(app.id), std::move(app.name)});
  }
  std::stable_sort(apps.begin(), apps.end(), [](const Entry& a, const Entry& b) {
    return text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
  });
  return apps;
}

}  // namespace brindlet
