/*
 * Builds the list of beginnings that mark a file name as a screenshot, and tests names against it.
 * prefixes() asks the translator for each catalogue message, keeps the text before the placeholder
 * and ends with the plain English word. isScreenshotName() only compares beginnings, so one list
 * can serve many names.
 */
#include "state/screenshot_names.h"

#include <libintl.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <utility>

namespace brindlet::ScreenshotNames {

namespace {

struct Message {
  const char* domain;
  const char* text;
};

// GNOME Shell's screenshot tool (its wording before and after 43) and the older
// gnome-screenshot.
constexpr std::array<Message, 3> messages{{{"gnome-shell", "Screenshot From %s"},
                                           {"gnome-shell", "Screenshot from %s"},
                                           {"gnome-screenshot", "Screenshot from %s.png"}}};

}  // namespace

std::string fromInstalledCatalogue(const char* domain, const char* message) {
  // The person's language for this thread only: the process's own locale stays as it is.
  const locale_t person = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", nullptr);
  // newlocale fails when the environment names a locale that isn't installed; the English message
  // still gives a usable prefix.
  if (person == nullptr) return message;
  const locale_t previous = uselocale(person);
  std::string translated = dgettext(domain, message);
  // The thread must leave the locale before it is freed: freeing one in use is undefined.
  uselocale(previous);
  freelocale(person);
  return translated;
}

std::vector<std::string> prefixes(const Translate& translate) {
  std::vector<std::string> found;
  const auto add = [&found](std::string prefix) {
    // An empty prefix would match every name, so a translation that starts with "%s" adds nothing.
    if (!prefix.empty() && std::find(found.begin(), found.end(), prefix) == found.end()) {
      found.push_back(std::move(prefix));
    }
  };
  for (const Message& message : messages) {
    std::string translated = translate(message.domain, message.text);
    const std::size_t placeholder = translated.find("%s");
    // "Screenshot from %s.png" gives "Screenshot from ", with its trailing space.
    if (placeholder != std::string::npos) add(translated.substr(0, placeholder));
  }
  add("Screenshot");
  return found;
}

bool isScreenshotName(std::string_view name, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [name](const std::string& prefix) { return name.starts_with(prefix); });
}

}  // namespace brindlet::ScreenshotNames
