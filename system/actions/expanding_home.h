#pragma once
// A path setting as the person typed it, with the home folder written as "~".
#include <string>
#include <string_view>

#include "base/app_info.h"

namespace brindlet {

// The text with a leading "~" or "~/" turned into the home folder; any other text as it is.
inline std::string expandingHome(std::string_view path) {
  if (path == "~") return AppInfo::homeDirectory().string();
  if (path.starts_with("~/")) return (AppInfo::homeDirectory() / path.substr(2)).string();
  return std::string(path);
}

}  // namespace brindlet
