#include "actions/desktop_appearance.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions/desktop_tools.h"
#include "apps/current_desktop.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

enum class Wanted { light, dark, other };

Wanted wantedOf(const std::string& mode) {
  if (mode == "dark") return Wanted::dark;
  if (mode == "light") return Wanted::light;
  return Wanted::other;
}

// Dark when asked for, or when asked for the other one and light is shown now.
bool goesDark(Wanted wanted, bool darkNow) { return wanted == Wanted::dark || (wanted == Wanted::other && !darkNow); }

// GNOME: the interface's colour scheme, which GTK, libadwaita and the settings portal follow.
namespace gnome {

constexpr std::string_view schema = "org.gnome.desktop.interface";

// A desktop without the setting gets one sentence.
[[noreturn]] void refused(const ProcessResult& result) {
  if (result.stderr.find("No such") != std::string::npos) {
    throw BrindletError::message("This desktop has no setting for light and dark: its GNOME interface "
                                 "settings aren't installed.");
  }
  throw BrindletError::message(complaintOr(result, "The desktop refused to change its appearance"));
}

asio::awaitable<void> set(const SystemServices& services, Wanted wanted, const ActionContext& context) {
  bool darkNow = false;
  if (wanted == Wanted::other) {
    std::vector<std::string> get{"get", std::string(schema), "color-scheme"};
    const ProcessResult current = co_await runTool(context, services.programs.settings, std::move(get));
    if (current.exitCode != 0) refused(current);
    darkNow = text::trimmedWhitespaceAndNewlines(current.stdout) == "'prefer-dark'";
  }
  std::vector<std::string> put{"set", std::string(schema), "color-scheme",
                               goesDark(wanted, darkNow) ? "prefer-dark" : "default"};
  const ProcessResult result = co_await runTool(context, services.programs.settings, std::move(put));
  if (result.exitCode != 0) refused(result);
}

}  // namespace gnome

// KDE Plasma: its colour scheme, Breeze's light or dark one, applied as its own settings apply it.
namespace kde {

asio::awaitable<void> set(const SystemServices& services, Wanted wanted, const ActionContext& context) {
  bool darkNow = false;
  if (wanted == Wanted::other) {
    std::vector<std::string> get{"--file", "kdeglobals", "--group", "General", "--key", "ColorScheme"};
    const ProcessResult current = co_await runTool(context, services.programs.kdeConfig, std::move(get));
    if (current.exitCode != 0) {
      throw BrindletError::message(complaintOr(current, "KDE Plasma didn't say which colour scheme it shows"));
    }
    darkNow = text::localizedCaseInsensitiveContains(current.stdout, "dark");
  }
  std::vector<std::string> put{goesDark(wanted, darkNow) ? "BreezeDark" : "BreezeLight"};
  const ProcessResult result = co_await runTool(context, services.programs.plasmaColours, std::move(put));
  if (result.exitCode != 0) {
    throw BrindletError::message(complaintOr(result, "KDE Plasma refused to change its colour scheme"));
  }
}

}  // namespace kde

// XFCE: the GTK theme in its XSETTINGS, switched between a theme and its "-dark" form where
// both are installed, else between Adwaita and Adwaita-dark (which GTK always has).
namespace xfce {

constexpr std::string_view darkSuffix = "-dark";

bool isDarkTheme(std::string_view theme) {
  return theme.size() > darkSuffix.size() &&
         text::caseInsensitiveEqual(theme.substr(theme.size() - darkSuffix.size()), darkSuffix);
}

bool isInstalled(const SystemServices& services, const std::string& theme) {
  std::vector<std::filesystem::path> folders = services.dataDirectories;
  for (std::filesystem::path& folder : folders) folder /= "themes";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folders.push_back(std::filesystem::path(home) / ".themes");
  }
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    if (std::filesystem::is_directory(folder / theme, error)) return true;
  }
  return false;
}

// The theme to show: the current one's light or dark form where it is installed.
std::string themeFor(const SystemServices& services, const std::string& current, bool dark) {
  const std::string light = isDarkTheme(current) ? current.substr(0, current.size() - darkSuffix.size()) : current;
  const std::string wanted = dark ? light + std::string(darkSuffix) : light;
  if (!light.empty() && isInstalled(services, wanted)) return wanted;
  return dark ? "Adwaita-dark" : "Adwaita";
}

asio::awaitable<void> set(const SystemServices& services, Wanted wanted, const ActionContext& context) {
  std::vector<std::string> get{"--channel", "xsettings", "--property", "/Net/ThemeName"};
  const ProcessResult current = co_await runTool(context, services.programs.xfceSettings, std::move(get));
  if (current.exitCode != 0) {
    throw BrindletError::message(complaintOr(current, "XFCE didn't say which theme it shows"));
  }
  const std::string theme(text::trimmedWhitespaceAndNewlines(current.stdout));
  std::vector<std::string> put{"--channel", "xsettings", "--property", "/Net/ThemeName", "--set",
                               themeFor(services, theme, goesDark(wanted, isDarkTheme(theme)))};
  const ProcessResult result = co_await runTool(context, services.programs.xfceSettings, std::move(put));
  if (result.exitCode != 0) throw BrindletError::message(complaintOr(result, "XFCE refused to change its theme"));
}

}  // namespace xfce

}  // namespace

asio::awaitable<Value::Dict> setAppearance(SharedServices services, Params params, ActionContext context) {
  const Wanted wanted = wantedOf(params.string("mode"));
  switch (CurrentDesktop::known(services->currentDesktop)) {
    case CurrentDesktop::Known::gnome:
      co_await gnome::set(*services, wanted, context);
      break;
    case CurrentDesktop::Known::kde:
      co_await kde::set(*services, wanted, context);
      break;
    case CurrentDesktop::Known::xfce:
      co_await xfce::set(*services, wanted, context);
      break;
    case CurrentDesktop::Known::none:
      throw BrindletError::message(
          "Brindlet can switch between light and dark only on GNOME, KDE Plasma and XFCE, and this desktop "
          "isn't one of them.");
  }
  co_return Value::Dict{};
}

}  // namespace brindlet::SystemItems
