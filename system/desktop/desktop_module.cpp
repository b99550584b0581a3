#include "desktop/desktop_module.h"

#include <cstdlib>

namespace brindlet {

bool hasX11Display() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

}  // namespace brindlet
