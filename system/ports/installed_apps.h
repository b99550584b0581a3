#pragma once
// The apps installed for this user, named by their desktop entry id.
#include <string>
#include <vector>

namespace brindlet {

struct InstalledApp {
  std::string id;
  std::string name;  // what the app is called on screen, in the person's language
  std::string icon;  // a name in the icon theme, or a file's absolute path; may be empty
  bool listed = true;  // false for entries the desktop keeps out of its menus

  friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

class InstalledApps {
 public:
  virtual ~InstalledApps() = default;
  // Every installed app, each id once.
  virtual std::vector<InstalledApp> all() = 0;
};

}  // namespace brindlet
