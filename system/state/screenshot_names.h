#pragma once
// How the desktop names the screenshots it takes: GNOME's screenshot tools name them with a
// translated "Screenshot from …" from their message catalogues, in the person's language where
// that catalogue is installed; other desktops use the English word.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::ScreenshotNames {

// The translation of `message` in the catalogue `domain`, in the person's language (LC_ALL,
// LC_MESSAGES, LANG and LANGUAGE); the message itself where there is none.
using Translate = std::function<std::string(const char* domain, const char* message)>;
std::string fromInstalledCatalogue(const char* domain, const char* message);

// What a screenshot's name starts with: each translation's text before its "%s", then
// "Screenshot"; none repeated.
std::vector<std::string> prefixes(const Translate& translate = fromInstalledCatalogue);

bool isScreenshotName(std::string_view name, const std::vector<std::string>& prefixes);

}  // namespace brindlet::ScreenshotNames
