#pragma once
// What a macro row's menu offers: the pin item's label, the folders it can move to, and whether
// it can be woken; and when each snooze choice ends.
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/macro.h"

namespace brindlet::RowMenu {

struct FolderChoice {
  std::string label;
  std::string folder;  // "" takes the macro out of its folder
  friend bool operator==(const FolderChoice&, const FolderChoice&) = default;
};

struct Content {
  std::string pinLabel;
  // "No Folder" (when in one), then every other folder; the menu adds "New Folder…" after them.
  std::vector<FolderChoice> moveTo;
  // "Wake Now" is shown: the macro is snoozed at the moment the menu is made.
  bool canWake = false;
};

Content content(const Macro& macro, const std::vector<std::string>& folders, Timestamp now);

enum class SnoozeChoice { wakeNow, forAnHour, forFourHours, untilTomorrowMorning };
// The snooze's label in the menu.
std::string label(SnoozeChoice choice);
// The new end of the snooze chosen at `click` (nothing: awake).
std::optional<Timestamp> snoozeEnd(SnoozeChoice choice, Timestamp click, const TimeZone& zone);

}  // namespace brindlet::RowMenu
