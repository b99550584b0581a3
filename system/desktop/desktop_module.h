#pragma once
// The desktop module (libbrindlet-desktop.so) and the sound module (libbrindlet-sound.so),
// beside the executable: the code that needs the display server's or the sound server's client
// libraries (xcb, libpulse). The program never links them; each feature is a plain C++
// interface in this folder, made by an extern "C" entry function of its module, and the module
// is loaded the first time one is asked for. So a command that never reaches the display or the
// sound server loads none of those libraries, and an application that never asks the sound
// server loads no libpulse.
#include <memory>
#include <exception>

#include "base/program_module.h"

namespace brindlet {

inline constexpr const char* desktopModuleFile = "libbrindlet-desktop.so";
inline constexpr const char* soundModuleFile = "libbrindlet-sound.so";

// Whether $DISPLAY names an X11 display; features on X11 load nothing without one.
bool hasX11Display();
// Whether this login session is a Wayland one: XDG_SESSION_TYPE says so, or, when it names
// neither, WAYLAND_DISPLAY is set. There $DISPLAY, when set, names Xwayland, which reaches only
// the session's X11 windows.
bool isWaylandSession();

// Calls the entry `entryName` of the module `file` (a function taking `arguments` and returning
// a new `Interface*`, or null when its server is out of reach). Nothing when the module can't be
// loaded or the entry made nothing.
template <class Interface, class... Arguments>
std::unique_ptr<Interface> openFromModule(const char* file, const char* name, const char* entryName,
                                          Arguments... arguments) {
  using Entry = Interface* (*)(Arguments...);
  try {
    auto entry = reinterpret_cast<Entry>(ProgramModule::entry(file, entryName, name));
    return std::unique_ptr<Interface>(entry(arguments...));
  } catch (const std::exception&) {
    return nullptr;
  }
}

template <class Interface, class... Arguments>
std::unique_ptr<Interface> openFromDesktopModule(const char* entryName, Arguments... arguments) {
  return openFromModule<Interface>(desktopModuleFile, "desktop module", entryName, arguments...);
}

template <class Interface, class... Arguments>
std::unique_ptr<Interface> openFromSoundModule(const char* entryName, Arguments... arguments) {
  return openFromModule<Interface>(soundModuleFile, "sound module", entryName, arguments...);
}

}  // namespace brindlet
