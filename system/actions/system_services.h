#pragma once
// What the system actions and conditions use of the computer, handed to SystemItems by the
// composition root; tests hand in fakes. A service left empty counts as one this computer
// lacks: its readings are empty and the steps that need it fail with one sentence.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accessibility/accessibility.h"
#include "base/time.h"
#include "images/image_converter.h"
#include "notify/notifier.h"
#include "ports/calendar_access.h"
#include "ports/app_windows.h"
#include "ports/dialogs.h"
#include "ports/display_server.h"
#include "ports/front_window.h"
#include "ports/key_presses.h"
#include "ports/media_state.h"
#include "ports/music_players.h"
#include "ports/network_status.h"
#include "ports/power_control.h"
#include "ports/power_supply.h"
#include "ports/running_apps.h"

namespace brindlet {

// The programs the steps start, by path (never looked up on a search path).
struct SystemPrograms {
  std::string opener = "/usr/bin/xdg-open";
  std::string launcher = "/usr/bin/gio";
  std::string speech = "/usr/bin/espeak-ng";
  std::string player = "/usr/bin/gst-play-1.0";
  std::string settings = "/usr/bin/gsettings";
  std::string soundServer = "/usr/bin/pactl";
  std::string clipboard = "/usr/bin/xclip";
  std::string plasmaColours = "/usr/bin/plasma-apply-colorscheme";
  std::string kdeConfig = "/usr/bin/kreadconfig5";
  std::string xfceSettings = "/usr/bin/xfconf-query";
};

struct SystemServices {
  SystemPrograms programs{};
  std::shared_ptr<RunningApps> apps{};
  std::shared_ptr<AppWindows> windows{};
  std::shared_ptr<FrontWindow> frontWindow{};
  std::shared_ptr<DisplayServer> display{};
  std::shared_ptr<PowerSupply> power{};
  std::shared_ptr<NetworkStatus> network{};
  std::shared_ptr<MediaState> media{};
  std::shared_ptr<Notifier> notifier{};
  std::shared_ptr<Dialogs> dialogs{};
  std::shared_ptr<MusicPlayers> music{};
  std::shared_ptr<PowerControl> powerControl{};
  std::shared_ptr<ImageConverter> images{};
  std::shared_ptr<Accessibility> accessibility{};
  std::shared_ptr<KeyPresses> keys{};
  std::shared_ptr<CalendarAccess> calendar{};
  // Where the program's own sounds are, and the folders that hold sound themes ("sounds/…").
  std::filesystem::path bundledSounds{};
  std::vector<std::filesystem::path> dataDirectories{};
  // The present moment, for the time-range condition.
  std::function<Timestamp()> now = [] { return std::chrono::system_clock::now(); };
  // The desktop this session runs (XDG_CURRENT_DESKTOP's list), whose settings Set Appearance changes.
  std::string currentDesktop{};
  // Where Set Appearance keeps the person's own themes to give back (remembered_themes.h); none:
  // it remembers nothing.
  std::filesystem::path rememberedThemes{};
  // Whether an X11 display is there to hold the clipboard.
  bool hasDisplay = false;
};

}  // namespace brindlet
