/*
 * Takes a permission's texts and settings page from one constant table, with its kind as the
 * index. Automation is granted per app, so its id, title and reason are completed with the app's
 * id or name.
 */
#include "permissions/permission.h"

#include <array>

namespace brindlet {

namespace {

// The texts of each kind, in the kind's order; automation's name its app where it shows ("%").
struct Texts {
  const char* id;
  const char* title;
  const char* settingsName;
  const char* icon;
  const char* reason;
  DesktopSettings::Page page;
};

// The rows must follow the order of PermissionKind, because textsOf() uses the enumerator's value
// as the index without a range check. A new kind needs its row at the same position.
constexpr std::array<Texts, 6> texts{{
    {"automation:", "Talk to ", "Automation", "gearshape.2.fill",
     "Asking % to do things, or reading from it, on behalf of your macros.", DesktopSettings::Page::start},
    {"accessibility", "Control other apps", "Accessibility", "accessibility",
     "Choosing menu items, pressing buttons and keys, typing, moving windows and reading window "
     "titles.",
     DesktopSettings::Page::accessibility},
    {"inputMonitoring", "Notice what you type", "Input Monitoring", "keyboard",
     "Spotting the short codes you type for \u201CTyped Text\u201D triggers. Only the last few "
     "characters are held, in memory.",
     DesktopSettings::Page::start},
    {"calendars", "Calendars", "Calendars", "calendar",
     "Invitation and upcoming-event triggers, and adding events.", DesktopSettings::Page::start},
    {"location", "Location", "Location Services", "location.fill",
     "\u201CArrive or Leave\u201D triggers.", DesktopSettings::Page::location},
    {"notifications", "Notifications", "Notifications", "bell.badge.fill",
     "Showing notifications from your macros.", DesktopSettings::Page::notifications},
}};

const Texts& textsOf(Permission::Kind kind) { return texts[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string Permission::id() const {
  const std::string id = textsOf(kind_).id;
  // For the app id "notes" this gives "automation:notes", which keeps the permissions of different
  // apps apart.
  return kind_ == Kind::automation ? id + bundleID_ : id;
}

std::string Permission::title() const {
  const std::string title = textsOf(kind_).title;
  return kind_ == Kind::automation ? title + appName_ : title;
}

std::string Permission::settingsName() const { return textsOf(kind_).settingsName; }

std::string Permission::icon() const { return textsOf(kind_).icon; }

std::string Permission::reason() const {
  std::string reason = textsOf(kind_).reason;
  // Only automation's reason holds the mark: for an app named Notes it begins "Asking Notes to do
  // things". Just the first mark is replaced, so a % within the app's name stays.
  if (const std::size_t mark = reason.find('%'); mark != std::string::npos) {
    reason.replace(mark, 1, appName_);
  }
  return reason;
}

DesktopSettings::Page Permission::settingsPage() const { return textsOf(kind_).page; }

}  // namespace brindlet
