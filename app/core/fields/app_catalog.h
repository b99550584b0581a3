#pragma once
// Apps by their desktop entry id, for the fields, the cards and the summaries: names and icon
// names, remembered for the life of the catalogue, and the apps that run now. The views ask it
// while they draw, so after the first question for an installed app each answer is a lookup.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/installed_apps.h"
#include "ports/running_apps.h"

namespace brindlet {

class AppCatalog {
 public:
  AppCatalog(std::shared_ptr<InstalledApps> installed, std::shared_ptr<RunningApps> running);

  // The app's name on screen; the id itself for an app that isn't installed. Every answer is
  // remembered, that one too, so an app installed later keeps its id as name until restart.
  std::string name(std::string_view id);
  // The icon an installed app names (a theme name or a file's path, possibly empty); nothing
  // when no app has that id. Only installed apps are remembered, so one installed later is
  // found at the next question.
  std::optional<std::string> icon(std::string_view id);
  bool isInstalled(std::string_view id) { return icon(id).has_value(); }
  // Names an app, and gives it an icon when one is given, whatever the desktop lists: for
  // pictures of the application with apps that needn't be installed.
  void remember(const std::string& id, const std::string& name, const std::optional<std::string>& icon);

  struct Entry {
    std::string id;
    std::string name;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  // The apps that run now and that the desktop lists in its menus, read afresh at each call,
  // ordered by name as plain code points (so "Zed" comes before "atom").
  std::vector<Entry> running();
  // Every installed app the desktop lists in its menus, ordered by name ignoring case in the
  // person's locale.
  std::vector<Entry> installed();

 private:
  std::shared_ptr<InstalledApps> installed_;
  std::shared_ptr<RunningApps> running_;
  std::map<std::string, std::string, std::less<>> names_;
  std::map<std::string, std::string, std::less<>> icons_;
};

}  // namespace brindlet
