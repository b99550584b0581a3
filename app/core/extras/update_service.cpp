#include "core/extras/update_service.h"

#include <utility>

#include "stores/user_defaults.h"

namespace brindlet {

namespace {

// The fake update's notes: three points at the top level, one nested, and one carried on to a
// second line.
constexpr std::string_view fakeNotes =
    "- Start macros when a file changes.\n"
    "- Easier permissions:\n"
    "  - One screen lists everything your macros need.\n"
    "- A long note that carries on\n"
    "  onto a second line.";

bool fakeRequested(const char* fakeSetting, const UserDefaults& defaults) {
  if (fakeSetting != nullptr && std::string_view(fakeSetting) == "1") return true;
  return defaults.boolValue(UpdateService::fakeKey);
}

}  // namespace

UpdateService::UpdateService(std::string_view buildVersion, const char* fakeSetting, const UserDefaults& defaults,
                             std::function<void(std::string_view line)> log)
    : currentVersion_(buildVersion.empty() ? "0" : std::string(buildVersion)) {
  if (!fakeRequested(fakeSetting, defaults)) return;
  ready_ = Ready{.version = "9.9.9", .notes = ReleaseNotes::points(fakeNotes, "plain-text")};
  install_ = [log = std::move(log)] {
    if (log) log(fakeInstallLine);
  };
}

}  // namespace brindlet
