#pragma once
// The General settings page's state and actions: opening at login (read from the login item
// each time the page is shown), the appearance, the menu-bar timer and website-icon switches,
// the Quick Run shortcut, the version and a waiting update, feedback and the data folder. The
// page's widgets read and call this.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/theme/appearance_choice.h"
#include "core/settings/login_item_state.h"
#include "model/value.h"
#include "ports/login_item.h"

namespace brindlet {

class AppModel;
class UserDefaults;

// The running version, and the version of an update waiting to be installed, if one waits.
struct SettingsVersions {
  std::string current = "0";
  std::optional<std::string> ready{};
};

class GeneralSettings {
 public:
  // What the page can't do itself: apply an appearance at once, and show a folder in the file
  // manager.
  struct Effects {
    std::function<void(AppearanceChoice)> applyAppearance{};
    std::function<void(const std::filesystem::path& folder)> showFolder{};
  };

  using Versions = SettingsVersions;

  GeneralSettings(AppModel& app, UserDefaults& defaults, LoginItem& login, Effects effects, Versions versions = {});

  // "Open Brindlet at login".
  static std::string loginTitle();
  // The red line under the switch after a failed change.
  static std::string loginFailure(std::string_view reason);
  // The appearance picker's segments, in the choices' order.
  static std::string_view appearanceLabel(AppearanceChoice choice);
  // The Updates section's note: this build is updated by its package, not by itself.
  static std::string updatesNote();

  const Versions& versions() const { return versions_; }
  // "Version 1.5.0 is ready", while an update waits.
  std::optional<std::string> readyLine() const;
  // Shows the waiting update's sheet in the editor window, brought forward.
  void seeWhatsNew();

  // Reads the login item again and forgets an earlier failure (the page is shown anew). The
  // item is read and switched off the Qt thread: `loginItem().changed` says when its state is
  // back.
  void readLoginItem();
  bool launchAtLogin() const { return login_->enabled(); }
  std::optional<std::string> loginError() const;
  // Switches the login item; on failure the switch shows what the system now says, with the
  // reason.
  void setLaunchAtLogin(bool enabled);
  const LoginItemState& loginItem() const { return *login_; }

  AppearanceChoice appearance() const;
  // Stored under "Appearance" and applied at once.
  void setAppearance(AppearanceChoice choice);

  bool showTimerInMenuBar() const;
  void setShowTimerInMenuBar(bool shown);
  // Read by the website-icon loader too: no icon is shown while it holds false.
  static constexpr std::string_view siteIconsKey = "showSiteIcons";
  bool showSiteIcons() const;
  void setShowSiteIcons(bool shown);

  // The Quick Run shortcut as a value ({"keyCode", "modifiers", "display"}), null when there is
  // none. Writing one that isn't a shortcut (null after clearing) removes the shortcut for good;
  // either way the shortcuts are registered again.
  Value quickRunShortcut() const;
  void setQuickRunShortcut(const Value& shortcut);

  // Opens the feedback sheet in the editor window, brought forward.
  void sendFeedback();
  // Shows the macros folder in the file manager, making it first when it is missing.
  void showDataFolder();

 private:
  void store(std::string_view key, const Value& value);

  AppModel& app_;
  UserDefaults& defaults_;
  std::unique_ptr<LoginItemState> login_;
  Effects effects_;
  Versions versions_;
};

}  // namespace brindlet
