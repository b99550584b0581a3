#pragma once
// The settings program of GNOME (gnome-control-center), KDE Plasma (systemsettings) or XFCE
// (xfce4-settings-manager), whichever is installed; the current desktop's own first
// (XDG_CURRENT_DESKTOP), then in that order. GNOME's and KDE's open at a permission's page
// where they have one; XFCE's at its start.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ports/desktop_settings.h"

namespace brindlet {

class InstalledDesktopSettings final : public DesktopSettings {
 public:
  // Starts a program without waiting for it.
  using Launch = std::function<void(std::string program, std::vector<std::string> arguments)>;

  // `folders`: where the programs are looked for; `currentDesktop`: XDG_CURRENT_DESKTOP's value.
  InstalledDesktopSettings(Launch launch, std::vector<std::filesystem::path> folders, std::string currentDesktop);
  // The programs in /usr/bin, for the desktop this session says it is.
  static InstalledDesktopSettings forThisSession(Launch launch);

  bool open(Page page) override;

 private:
  Launch launch_;
  std::vector<std::filesystem::path> folders_;
  std::string currentDesktop_;
};

}  // namespace brindlet
