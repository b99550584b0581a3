#pragma once
// Whether an update of the application waits to be installed, and the way to install it.
// On Linux the package manager updates the program, so it never checks for, downloads or
// installs an update itself: the service is off. Its fake mode ("BRINDLET_FAKE_UPDATE" set to
// exactly "1", or the setting "FakeUpdate" on) starts it with a made-up update waiting, whose
// install only logs, so that the update sheet and the tray menu's item can be tried.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extras/release_notes.h"

namespace brindlet {

class UserDefaults;

class UpdateService {
 public:
  // The update that waits to be installed.
  struct Ready {
    std::string version;
    std::vector<ReleaseNotes::Point> notes;

    friend bool operator==(const Ready&, const Ready&) = default;
  };

  static constexpr std::string_view fakeKey = "FakeUpdate";
  static constexpr std::string_view fakeVariable = "BRINDLET_FAKE_UPDATE";
  // What the fake install writes instead of installing.
  static constexpr std::string_view fakeInstallLine = "Would install the update now";

  // `buildVersion`: this build's version, empty when it has none. `fakeSetting`: the value of
  // BRINDLET_FAKE_UPDATE in the environment, null when it is not set. `log`: where the fake
  // install writes its line.
  UpdateService(std::string_view buildVersion, const char* fakeSetting, const UserDefaults& defaults,
                std::function<void(std::string_view line)> log);

  // Whether the service checks for updates at all: never, packages bring them.
  bool enabled() const { return false; }
  // The running version as shown to the person; "0" when the build has none.
  const std::string& currentVersion() const { return currentVersion_; }
  // The waiting update; none while there is none (always, outside the fake mode).
  const std::optional<Ready>& ready() const { return ready_; }
  // Installs the waiting update now; empty while none waits.
  const std::function<void()>& install() const { return install_; }

 private:
  std::string currentVersion_;
  std::optional<Ready> ready_;
  std::function<void()> install_;
};

}  // namespace brindlet
