// Build step: writes the application icon for the desktop's icon theme into the icons folder
// given (the hicolor PNGs and the scalable SVG), which the install and
// scripts/install-desktop-entry put beside the desktop entry.
//   brindlet-desktop-icons <icons folder>
#include <cstdio>
#include <filesystem>

#include "base/brindlet_error.h"
#include "gui/mark/mark.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: brindlet-desktop-icons <icons folder>\n", stderr);
    return 64;
  }
  try {
    brindlet::Mark::writeDesktopIcons(std::filesystem::absolute(argv[1]));
  } catch (const brindlet::BrindletError& failure) {
    std::fprintf(stderr, "Couldn't write the icons: %s\n", failure.what());
    return 1;
  }
  return 0;
}
