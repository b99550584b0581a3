/*
 * Works out a macro row's menu from the macro, the folder list and the time, without changing any
 * of them. `content` decides which entries appear, while `label` and `snoozeEnd` give each snooze
 * choice its text and its end.
 */
#include "core/main_window/row_menu.h"

#include <chrono>

#include "core/main_window/snooze.h"

namespace brindlet::RowMenu {

Content content(const Macro& macro, const std::vector<std::string>& folders, Timestamp now) {
  Content menu;
  menu.pinLabel = macro.isPinned ? "Unpin from the Top of the Menu" : "Pin to the Top of the Menu";
  // With folders Home and Work, a macro in Work is offered "No Folder" and Home; a macro in no
  // folder is offered Home and Work.
  if (!macro.folder.empty()) menu.moveTo.push_back({.label = "No Folder", .folder = ""});
  for (const std::string& folder : folders) {
    if (folder != macro.folder) menu.moveTo.push_back({.label = folder, .folder = folder});
  }
  menu.canWake = macro.isSnoozed(now);
  return menu;
}

std::string label(SnoozeChoice choice) {
  switch (choice) {
    case SnoozeChoice::wakeNow:
      return "Wake Now";
    case SnoozeChoice::forAnHour:
      return "For an Hour";
    case SnoozeChoice::forFourHours:
      return "For Four Hours";
    case SnoozeChoice::untilTomorrowMorning:
      return "Until Tomorrow Morning";
  }
  return {};
}

std::optional<Timestamp> snoozeEnd(SnoozeChoice choice, Timestamp click, const TimeZone& zone) {
  switch (choice) {
    case SnoozeChoice::wakeNow:
      return std::nullopt;
    case SnoozeChoice::forAnHour:
      // Fixed spans count elapsed seconds from the click, so only the choice of tomorrow morning
      // needs the time zone.
      return click + std::chrono::seconds(3600);
    case SnoozeChoice::forFourHours:
      return click + std::chrono::seconds(14400);
    case SnoozeChoice::untilTomorrowMorning:
      return Snooze::tomorrowMorning(click, zone);
  }
  return std::nullopt;
}

}  // namespace brindlet::RowMenu
