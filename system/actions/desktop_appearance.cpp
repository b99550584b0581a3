#include "actions/desktop_appearance.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions/desktop_tools.h"
#include "actions/remembered_themes.h"
#include "actions/theme_switch.h"
#include "apps/current_desktop.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

using ThemeSwitch::Look;

Look lookOf(const std::string& mode) {
  if (mode == "dark") return Look::dark;
  if (mode == "light") return Look::light;
  return Look::other;
}

// Where the looks are themes: the theme to show, with the one shown now remembered first so that
// it can be given back; nothing when the look asked for is shown already. A note that can't be
// kept leaves the appearance as it is, since the person's theme would be lost for good.
std::optional<std::string> themeToShow(const SystemServices& services, std::string_view desktop, Look wanted,
                                       const ThemeSwitch::Shown& shown, const ThemeSwitch::Themes& fallback) {
  const std::filesystem::path& file = services.rememberedThemes;
  const ThemeSwitch::Memory memory = file.empty() ? ThemeSwitch::Memory{} : RememberedThemes::read(file, desktop);
  std::optional<ThemeSwitch::Switch> next = ThemeSwitch::next(wanted, shown, memory, fallback);
  if (!next) return std::nullopt;
  if (!file.empty() && next->memory != memory) {
    try {
      RememberedThemes::write(file, desktop, next->memory);
    } catch (const BrindletError& error) {
      throw BrindletError::message("Brindlet left the appearance as it was, since it couldn't keep the theme shown "
                                   "now to give it back later: " + error.description());
    }
  }
  return std::move(next->show);
}

// GNOME: the interface's colour scheme, which GTK, libadwaita and the settings portal follow.
namespace gnome {

constexpr std::string_view schema = "org.gnome.desktop.interface";

// Dark when asked for, or when asked for the other one and light is shown now.
bool goesDark(Look wanted, bool darkNow) { return wanted == Look::dark || (wanted == Look::other && !darkNow); }

// A desktop without the setting gets one sentence.
[[noreturn]] void refused(const ProcessResult& result) {
  if (result.stderr.find("No such") != std::string::npos) {
    throw BrindletError::message("This desktop has no setting for light and dark: its GNOME interface "
                                 "settings aren't installed.");
  }
  throw BrindletError::message(complaintOr(result, "The desktop refused to change its appearance"));
}

asio::awaitable<void> set(const SystemServices& services, Look wanted, const ActionContext& context) {
  bool darkNow = false;
  if (wanted == Look::other) {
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

// KDE Plasma: its colour scheme, applied as its own settings apply it; the person's own schemes
// given back, else Breeze's light or dark one.
namespace kde {

asio::awaitable<void> set(const SystemServices& services, Look wanted, const ActionContext& context) {
  std::vector<std::string> get{"--file", "kdeglobals", "--group", "General", "--key", "ColorScheme"};
  const ProcessResult current = co_await runTool(context, services.programs.kdeConfig, std::move(get));
  if (current.exitCode != 0) {
    throw BrindletError::message(complaintOr(current, "KDE Plasma didn't say which colour scheme it shows"));
  }
  const std::string scheme(text::trimmedWhitespaceAndNewlines(current.stdout));
  const ThemeSwitch::Shown shown{.theme = scheme, .dark = text::localizedCaseInsensitiveContains(scheme, "dark")};
  std::optional<std::string> show =
      themeToShow(services, "kde", wanted, shown, {.light = "BreezeLight", .dark = "BreezeDark"});
  if (!show) co_return;
  std::vector<std::string> put{std::move(*show)};
  const ProcessResult result = co_await runTool(context, services.programs.plasmaColours, std::move(put));
  if (result.exitCode != 0) {
    throw BrindletError::message(complaintOr(result, "KDE Plasma refused to change its colour scheme"));
  }
}

}  // namespace kde

// XFCE: the GTK theme in its XSETTINGS; the person's own themes given back, else the shown
// theme's installed light or "-dark" form, else Adwaita or Adwaita-dark (which
// GTK always has).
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

// The theme's light form for a dark one, its "-dark" form for a light one, where that is
// installed; else nothing.
std::string otherFormOf(const SystemServices& services, const std::string& theme) {
  if (theme.empty()) return {};
  const std::string other =
      isDarkTheme(theme) ? theme.substr(0, theme.size() - darkSuffix.size()) : theme + std::string(darkSuffix);
  return isInstalled(services, other) ? other : std::string();
}

asio::awaitable<void> set(const SystemServices& services, Look wanted, const ActionContext& context) {
  std::vector<std::string> get{"--channel", "xsettings", "--property", "/Net/ThemeName"};
  const ProcessResult current = co_await runTool(context, services.programs.xfceSettings, std::move(get));
  if (current.exitCode != 0) {
    throw BrindletError::message(complaintOr(current, "XFCE didn't say which theme it shows"));
  }
  const std::string theme(text::trimmedWhitespaceAndNewlines(current.stdout));
  const ThemeSwitch::Shown shown{.theme = theme, .dark = isDarkTheme(theme), .otherForm = otherFormOf(services, theme)};
  std::optional<std::string> show =
      themeToShow(services, "xfce", wanted, shown, {.light = "Adwaita", .dark = "Adwaita-dark"});
  if (!show) co_return;
  std::vector<std::string> put{"--channel", "xsettings", "--property", "/Net/ThemeName", "--set", std::move(*show)};
  const ProcessResult result = co_await runTool(context, services.programs.xfceSettings, std::move(put));
  if (result.exitCode != 0) throw BrindletError::message(complaintOr(result, "XFCE refused to change its theme"));
}

}  // namespace xfce

}  // namespace

asio::awaitable<Value::Dict> setAppearance(SharedServices services, Params params, ActionContext context) {
  const Look wanted = lookOf(params.string("mode"));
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
