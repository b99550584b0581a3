/*
 * Builds the sentences that need a value put in at run time; the fixed ones are constants in the
 * header.
 */
#include "core/linux_wording.h"

namespace brindlet::LinuxWording {

std::string keyNotSaved(std::string_view detail) {
  // Only this exact text gets the advice; any other detail is quoted in the general sentence.
  if (detail == "no keyring is running") {
    return "No keyring is running on this computer, so the key wasn't saved anywhere: start your desktop's "
           "keyring (such as GNOME Keyring) and try again.";
  }
  return "The key couldn't be saved to your keyring (" + std::string(detail) + ").";
}

std::string noSettingsPanel(const std::string& title) {
  return "This desktop has no settings page for \u201c" + title +
         "\u201d: allow it where your desktop asks, or in the program that manages its permissions.";
}

}  // namespace brindlet::LinuxWording
