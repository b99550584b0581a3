/*
 * Goes once through the triggers of the enabled macros and merges what they ask for into one Needs
 * value. Flags are switched on and never off again, so one trigger is enough to keep a watcher
 * wanted. A trigger that lacks a setting it can't do without adds nothing, while other settings
 * fall back to a default.
 */
#include "monitors/monitor_needs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/brindlet_error.h"
#include "builtins/helpers/places.h"

namespace brindlet {

SystemMonitors::Needs monitorNeeds(const std::vector<Macro>& macros) {
  SystemMonitors::Needs needs;
  // Gives no value when the key is missing; the branches below then skip the trigger or use their
  // default.
  const auto text = [](const TriggerConfig& trigger, const char* key) -> std::optional<std::string> {
    const auto found = trigger.params.find(key);
    if (found == trigger.params.end()) return std::nullopt;
    return found->second.stringValue();
  };
  for (const Macro& macro : macros) {
    if (!macro.isEnabled) continue;
    for (const TriggerConfig& trigger : macro.triggers) {
      const std::string& type = trigger.type;
      if (type == "file") {
        if (auto path = text(trigger, "path")) needs.watchedPaths.insert(*path);
      } else if (type == "notification") {
        if (auto name = text(trigger, "name")) needs.notificationNames.insert(*name);
      } else if (type == "calendarInvite") {
        needs.calendarInvitations = true;
      } else if (type == "calendarEvent") {
        needs.calendarEvents = true;
      } else if (type == "mail") {
        needs.mail = true;
      } else if (type == "typedText") {
        auto abbreviation = text(trigger, "text");
        if (!abbreviation || abbreviation->empty()) continue;
        // Stays true when "replace" is missing or can't be read as a boolean, since asBool()
        // reports that by throwing.
        bool erase = true;
        if (auto replace = trigger.params.find("replace"); replace != trigger.params.end()) {
          try {
            erase = replace->second.asBool();
          } catch (const BrindletError&) {
          }
        }
        // When two triggers share an abbreviation, the later one's choice replaces the earlier
        // one's.
        needs.typedAbbreviations[*abbreviation] = erase;
      } else if (type == "window") {
        needs.frontWindow = true;
      } else if (type == "media") {
        // "camera" or "microphone" watches that one; "any", or no choice, both.
        const std::string device = text(trigger, "device").value_or("any");
        // Each test excludes just the other device, so an unknown text such as "webcam" also
        // watches both. Or-ing with the old value keeps what an earlier trigger asked for.
        needs.camera = needs.camera || device != "microphone";
        needs.microphone = needs.microphone || device != "camera";
      } else if (type == "audioOutput") {
        needs.soundOutput = true;
      } else if (type == "screenshot") {
        needs.screenshots = true;
      } else if (type == "idle") {
        needs.userIdle = true;
      } else if (type == "location") {
        // A radius that doesn't read as a finite number is the default.
        double radius = 200;
        if (auto stored = trigger.params.find("radius"); stored != trigger.params.end()) {
          try {
            const double number = stored->second.asNumber();
            if (std::isfinite(number)) radius = number;
          } catch (const BrindletError&) {
          }
        }
        const std::string place = text(trigger, "place").value_or("");
        const auto coordinate = Geo::parse(place);
        const auto key = Geo::placeKey(place, radius);
        // A place that can't be parsed, or gets no key, is left out without stopping the remaining
        // triggers.
        if (!coordinate || !key) continue;
        // The watched radius is at least 50, but the key is built from the radius before that: 20
        // gives a key for 20 and a watch at 50, while 200 stays 200 in both.
        needs.places.insert(WatchedPlace{*key, coordinate->latitude, coordinate->longitude, std::max(radius, 50.0)});
      }
    }
  }
  return needs;
}

}  // namespace brindlet
