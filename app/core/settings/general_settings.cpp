/*
 * Backs the General page with stored settings, the login item and a few calls into the
 * application. The switches, appearance and shortcut aren't cached here: getters go to the
 * settings store and setters write through `store`, so after a failed write a control finds the
 * old value. The login item is different: its state is kept by `LoginItemState`, which is asked at
 * construction and answers later. Effects the page can't carry out itself are optional callbacks,
 * tested before use.
 */
#include "core/settings/general_settings.h"

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "catalogue/hotkey.h"
#include "core/application/app_model.h"
#include "core/made_folder.h"
#include "core/application/topics/quick_run.h"
#include "stores/user_defaults.h"

namespace brindlet {

namespace {

constexpr std::string_view timerKey = "showTimerInMenuBar";

}  // namespace

// The first read is only queued here, so `launchAtLogin` gives false until its answer arrives.
GeneralSettings::GeneralSettings(AppModel& app, UserDefaults& defaults, LoginItem& login, Effects effects,
                                 Versions versions)
    : app_(app),
      defaults_(defaults),
      login_(std::make_unique<LoginItemState>(login, app.saver())),
      effects_(std::move(effects)),
      versions_(std::move(versions)) {
  login_->read();
}

std::string GeneralSettings::loginTitle() { return "Open " + std::string(AppInfo::name) + " at login"; }

std::string GeneralSettings::loginFailure(std::string_view reason) {
  std::string text = "Couldn't change this: " + std::string(reason);
  // `text` is never empty because of its prefix, so `back` is valid even for an empty reason. A
  // reason of "Access denied" gains a full stop; "Access denied." keeps its own.
  if (text.back() != '.') text += '.';
  return text;
}

std::string_view GeneralSettings::appearanceLabel(AppearanceChoice choice) {
  switch (choice) {
    case AppearanceChoice::system:
      return "Match the System";
    case AppearanceChoice::light:
      return "Light";
    case AppearanceChoice::dark:
      return "Dark";
  }
  // Reached only by a value outside the listed choices; it gives an empty label.
  return {};
}

std::string GeneralSettings::updatesNote() {
  return "This build doesn't update itself: new versions of " + std::string(AppInfo::name) +
         " come with the package it was installed from.";
}

std::optional<std::string> GeneralSettings::readyLine() const {
  if (!versions_.ready) return std::nullopt;
  return "Version " + *versions_.ready + " is ready";
}

void GeneralSettings::seeWhatsNew() {
  // The flag is set before the window is brought forward, so the sheet is already asked for when
  // the editor shows.
  app_.editor().setShowUpdate(true);
  app_.showEditor();
}

void GeneralSettings::readLoginItem() { login_->read(); }

std::optional<std::string> GeneralSettings::loginError() const {
  const std::optional<std::string>& failure = login_->failure();
  return failure ? std::optional(loginFailure(*failure)) : std::nullopt;
}

void GeneralSettings::setLaunchAtLogin(bool enabled) { login_->set(enabled); }

AppearanceChoice GeneralSettings::appearance() const { return savedAppearance(defaults_); }

void GeneralSettings::setAppearance(AppearanceChoice choice) {
  store(appearanceKey, Value(std::string(appearanceChoices.rawValue(choice))));
  if (effects_.applyAppearance) effects_.applyAppearance(choice);
}

bool GeneralSettings::showTimerInMenuBar() const { return defaults_.boolValue(timerKey, true); }
void GeneralSettings::setShowTimerInMenuBar(bool shown) { store(timerKey, Value(shown)); }
bool GeneralSettings::showSiteIcons() const { return defaults_.boolValue(siteIconsKey, true); }
void GeneralSettings::setShowSiteIcons(bool shown) { store(siteIconsKey, Value(shown)); }

Value GeneralSettings::quickRunShortcut() const {
  // Goes through the same lookup as Quick Run itself, so the page shows the shortcut that topic
  // reads from the settings.
  const std::optional<Hotkey> shortcut = QuickRun::hotkey(defaults_);
  return shortcut ? shortcut->value() : Value();
}

void GeneralSettings::setQuickRunShortcut(const Value& shortcut) {
  const std::optional<Hotkey> hotkey = Hotkey::fromValue(shortcut);
  // {"off": true} is "no shortcut": the default doesn't come back.
  store(QuickRun::hotkeyKey, hotkey ? hotkey->value() : Value::dict({{"off", true}}));
  // Stored first, then the version goes up by one, say from 4 to 5, so whoever reacts to the new
  // number finds the new shortcut in the settings.
  app_.shortcuts().setQuickRunVersion(app_.shortcuts().quickRunVersion() + 1);
}

void GeneralSettings::sendFeedback() {
  app_.editor().setShowFeedback(true);
  app_.showEditor();
}

void GeneralSettings::showDataFolder() {
  whenFolderMade(*app_.saver(), AppInfo::macrosDirectory(),
                 [show = effects_.showFolder](const std::filesystem::path& folder) {
                   if (show) show(folder);
                 });
}

void GeneralSettings::store(std::string_view key, const Value& value) {
  try {
    defaults_.set(key, value);
  } catch (const BrindletError&) {
    // The settings file can't be written: the control reads the stored value again.
  }
}

}  // namespace brindlet
