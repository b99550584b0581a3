#pragma once
// Apps by their desktop entry id, for the fields, the cards and the summaries: names, icon names,
// and the apps that run now. The views ask it while they draw, so every answer is a lookup in the
// last lists read. The lists are read when the catalogue is made and again at each `refresh()`:
// with a saver, on its thread, each read published here on the Qt thread and announced by
// `changed` when it differs from the last; without one, at once on the calling thread (previews
// and tests).
#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/installed_apps.h"
#include "ports/running_apps.h"
#include "stores/file_saver.h"

namespace brindlet {

class AppCatalog final : public QObject {
  Q_OBJECT

 public:
  struct Entry {
    std::string id;
    std::string name;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  // What one read finds.
  struct Lists {
    std::map<std::string, InstalledApp, std::less<>> installed;  // every installed app by id
    std::vector<Entry> listed;   // those the desktop lists in its menus, by name ignoring case
    std::vector<Entry> running;  // the listed ones that run now, by name as plain code points
    friend bool operator==(const Lists&, const Lists&) = default;
  };
  // The lists from every installed app and the apps that run now.
  static Lists lists(std::vector<InstalledApp> installed, const std::vector<RunningApp>& running);

  AppCatalog(std::shared_ptr<InstalledApps> installed, std::shared_ptr<RunningApps> running,
             std::shared_ptr<FileSaver> saver = nullptr, QObject* parent = nullptr);

  // The app's name on screen; the id itself for an app that isn't installed, or not yet known.
  std::string name(std::string_view id) const;
  // The icon an installed app names (a theme name or a file's path, possibly empty); nothing
  // when no app known has that id.
  std::optional<std::string> icon(std::string_view id) const;
  bool isInstalled(std::string_view id) const { return icon(id).has_value(); }
  // Names an app, and gives it an icon when one is given, whatever the desktop lists: for
  // pictures of the application with apps that needn't be installed.
  void remember(const std::string& id, const std::string& name, const std::optional<std::string>& icon);

  // The apps that run now and that the desktop lists in its menus, as last read.
  const std::vector<Entry>& running() const { return lists_.running; }
  // Every installed app the desktop lists in its menus, as last read.
  const std::vector<Entry>& installed() const { return lists_.listed; }

  // Reads both lists again: an app installed, started or quit meanwhile is then known.
  void refresh();

 Q_SIGNALS:
  // The lists read differ from those before, or an app was remembered.
  void changed();

 private:
  void publish(Lists lists);

  std::shared_ptr<InstalledApps> installedApps_;
  std::shared_ptr<RunningApps> runningApps_;
  std::shared_ptr<FileSaver> saver_;
  Lists lists_;
  std::map<std::string, std::string, std::less<>> rememberedNames_;
  std::map<std::string, std::string, std::less<>> rememberedIcons_;
  int reads_ = 0;  // only the latest read publishes
};

}  // namespace brindlet
