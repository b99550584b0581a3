#pragma once
// What the always-on sources make of a new reading: each rule takes the reading and the state
// the hub keeps for that source, brings the state up to date and gives the trigger events to
// emit, in order, all dated `at`. The words and payload keys are what the built-in triggers'
// matching rules read.
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/run_record.h"
#include "ports/power_supply.h"

namespace brindlet::SourceRules {

// ---- Minute clock ----
// The first whole minute after `now`.
Timestamp nextWholeMinute(Timestamp now);
// "time" and then "interval" for a minute not seen before (the key is the day of the month and
// the minute of the day, so a second firing within one minute gives nothing, while the first
// minute of a new day, or an earlier minute after the clock was set back, always counts).
std::vector<TriggerEvent> clockTicked(int& lastMinute, const LocalTime& now, Timestamp at);

// ---- Wi-Fi ----
// A move from one network to another is two events: leaving the old one, then joining the new.
std::vector<TriggerEvent> wifiChecked(std::optional<std::string>& lastSSID,
                                      const std::optional<std::string>& current, Timestamp at);

// ---- Power and battery ----
// The first reading only sets the baseline; a battery change is reported before a power change.
std::vector<TriggerEvent> powerChecked(std::optional<SystemState::Power>& lastPower,
                                       const SystemState::Power& current, Timestamp at);

// ---- Displays ----
std::vector<TriggerEvent> screensCounted(int& screenCount, int count, Timestamp at);

// ---- Idle ----
// `seconds` since the last input: "returned" once the person is back after a minute or more
// away (measured at the check before), "tick" at every check while away a minute or more.
std::vector<TriggerEvent> idleChecked(double& lastIdle, double seconds, Timestamp at);

// ---- Network ----
// `connection` is "none", "ethernet", "wifi", "cellular" or "other"; the first word only sets
// the baseline.
std::vector<TriggerEvent> networkChanged(std::optional<std::string>& lastConnection,
                                         const std::string& connection, Timestamp at);

// ---- Appearance ----
// "dark" or "light" when the style differs from the last one known; with none known yet (it
// couldn't be read at the start) the first announcement counts.
std::vector<TriggerEvent> appearanceAnnounced(std::optional<bool>& lastDark, bool dark, Timestamp at);

}  // namespace brindlet::SourceRules
