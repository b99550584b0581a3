/*
 * Gathers installed and running apps into one Lists value, and answers name and icon lookups from
 * the copy kept in lists_. refresh builds a value through lists and hands it to publish, which
 * swaps it in and signals only when something differs. With a saver the building happens in the
 * saver's task and the result is queued to the Qt application's thread. Remembered names and icons
 * sit in maps of their own, so a refresh leaves them alone and lookups try them first.
 */
#include "core/fields/app_catalog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "text/text.h"

namespace brindlet {

AppCatalog::Lists AppCatalog::lists(std::vector<InstalledApp> installed, const std::vector<RunningApp>& running) {
  Lists lists;
  for (InstalledApp& app : installed) {
    if (app.listed) lists.listed.push_back({app.id, app.name});
    // The id is copied out first because the app itself is moved into the map. emplace keeps the
    // first of two apps with the same id.
    std::string id = app.id;
    lists.installed.emplace(std::move(id), std::move(app));
  }
  std::stable_sort(lists.listed.begin(), lists.listed.end(), [](const Entry& a, const Entry& b) {
    return text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
  });
  for (const RunningApp& app : running) {
    const auto entry = lists.installed.find(app.desktopID);
    if (entry != lists.installed.end() && entry->second.listed) lists.running.push_back({app.desktopID, entry->second.name});
  }
  // UTF-8 texts compare byte by byte in the order of their code points.
  std::stable_sort(lists.running.begin(), lists.running.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return lists;
}

AppCatalog::AppCatalog(std::shared_ptr<InstalledApps> installed, std::shared_ptr<RunningApps> running,
                       std::shared_ptr<FileSaver> saver, QObject* parent)
    : QObject(parent), installedApps_(std::move(installed)), runningApps_(std::move(running)), saver_(std::move(saver)) {
  // With a saver, lookups find no installed apps until the first queued result is published.
  refresh();
}

std::string AppCatalog::name(std::string_view id) const {
  if (const auto remembered = rememberedNames_.find(id); remembered != rememberedNames_.end()) return remembered->second;
  const auto app = lists_.installed.find(id);
  return app != lists_.installed.end() && !app->second.name.empty() ? app->second.name : std::string(id);
}

std::optional<std::string> AppCatalog::icon(std::string_view id) const {
  if (const auto remembered = rememberedIcons_.find(id); remembered != rememberedIcons_.end()) return remembered->second;
  const auto app = lists_.installed.find(id);
  if (app == lists_.installed.end()) return std::nullopt;
  return app->second.icon;
}

void AppCatalog::remember(const std::string& id, const std::string& name, const std::optional<std::string>& icon) {
  rememberedNames_.insert_or_assign(id, name);
  if (icon) rememberedIcons_.insert_or_assign(id, *icon);
  Q_EMIT changed();
}

void AppCatalog::refresh() {
  // Numbers this read: if reads 1 and 2 overlap, the result of 1 finds reads_ at 2 and is dropped.
  const int reading = ++reads_;
  if (!saver_) {
    publish(lists(installedApps_->all(), runningApps_->list()));
    return;
  }
  // The sources are captured as shared pointers, so they outlive a catalogue destroyed meanwhile;
  // self is tested only in the queued call.
  saver_->run([self = QPointer<AppCatalog>(this), installed = installedApps_, running = runningApps_, reading] {
    Lists read = lists(installed->all(), running->list());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, reading, read = std::move(read)]() mutable {
          if (self && reading == self->reads_) self->publish(std::move(read));
        },
        Qt::QueuedConnection);
  });
}

void AppCatalog::publish(Lists lists) {
  if (lists == lists_) return;
  lists_ = std::move(lists);
  Q_EMIT changed();
}

}  // namespace brindlet
