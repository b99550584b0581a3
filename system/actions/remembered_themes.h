#pragma once
// The person's own themes that Set Appearance switched away from, for each desktop whose looks
// are themes, in one small file of the support folder (appearance-themes.json), so that the
// application and `brindlet run-action` give back the same ones. Read afresh at every switch.
#include <filesystem>
#include <string_view>

#include "actions/theme_switch.h"

namespace brindlet::RememberedThemes {

// What is remembered on the desktop ("kde", "xfce"): nothing where the file is missing or holds
// nothing for it. A file that isn't a JSON object is set aside (UnreadableFile) and holds nothing.
ThemeSwitch::Memory read(const std::filesystem::path& file, std::string_view desktop);

// Replaces what the file holds for the desktop, keeping the other desktops'. Throws BrindletError
// with the system's sentence; the file then stays as it was.
void write(const std::filesystem::path& file, std::string_view desktop, const ThemeSwitch::Memory& memory);

}  // namespace brindlet::RememberedThemes
