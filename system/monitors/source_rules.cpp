/*
 * Compares each new reading with the last one, which the caller owns and passes by reference, and
 * returns events only for what differs or, for the idle time, for what has lasted. Nothing is
 * remembered here, so a source's readings must come in order and with the same state variable. An
 * empty optional has no single meaning: for power and network it is "no reading yet" and keeps the
 * first call silent, while for Wi-Fi it stands for no network and for appearance it lets the first
 * announcement through.
 */
#include "monitors/source_rules.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "logic/clock.h"

namespace brindlet::SourceRules {

namespace {

TriggerEvent event(std::string type, Value::Dict payload, Timestamp at) {
  return TriggerEvent(std::move(type), std::move(payload), at);
}

std::string dateText(const LocalTime& t) {
  char text[32];
  // Zero padding gives a fixed width: year 2031, month 4, day 7 becomes "2031-04-07".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

Value::Dict clockPayload(const LocalTime& t, int minutes) {
  return {{"time", Clock::format(minutes)},
          {"date", dateText(t)},
          {"weekday", t.weekday == 0 ? 1 : t.weekday}};
}

Value::Dict wifiPayload(const char* word, const std::string& ssid, const std::string& previous) {
  return {{"event", word}, {"ssid", ssid}, {"previousSSID", previous}};
}

}  // namespace

Timestamp nextWholeMinute(Timestamp now) {
  // The result lies strictly after `now`: both 10:15:00 and 10:15:42 give 10:16:00, so a loop
  // waiting on it can't get the moment it is already at.
  return std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1);
}

std::vector<TriggerEvent> clockTicked(int& lastMinute, const LocalTime& now, Timestamp at) {
  const int minutes = now.hour * 60 + now.minute;
  // Day 3 at 14:05 gives 3 * 1440 + 845 = 5165. Days start at 1, so a real key is at least 1440
  // and a starting value of -1 matches none.
  const int key = now.day * 1440 + minutes;
  if (key == lastMinute) return {};
  lastMinute = key;
  return {event("time", clockPayload(now, minutes), at),
          event("interval", clockPayload(now, minutes), at)};
}

std::vector<TriggerEvent> wifiChecked(std::optional<std::string>& lastSSID,
                                      const std::optional<std::string>& current, Timestamp at) {
  if (current == lastSSID) return {};
  std::vector<TriggerEvent> events;
  // Copied before lastSSID is overwritten, since both events carry it. From "A" to "B",
  // "disconnected" has an empty ssid and "connected" has "B", each with "A" as previousSSID.
  const std::string previous = lastSSID.value_or("");
  if (lastSSID) events.push_back(event("wifi", wifiPayload("disconnected", "", previous), at));
  if (current) events.push_back(event("wifi", wifiPayload("connected", *current, previous), at));
  lastSSID = current;
  return events;
}

std::vector<TriggerEvent> powerChecked(std::optional<SystemState::Power>& lastPower,
                                       const SystemState::Power& current, Timestamp at) {
  std::vector<TriggerEvent> events;
  if (lastPower) {
    // Both readings need a level, so a battery that appears or vanishes gives no "battery" event.
    // A step from 80 to 79 gives level 79 and previousLevel 80.
    if (current.batteryLevel && lastPower->batteryLevel &&
        *current.batteryLevel != *lastPower->batteryLevel) {
      events.push_back(event(
          "battery", {{"level", *current.batteryLevel}, {"previousLevel", *lastPower->batteryLevel}},
          at));
    }
    if (current.onAC != lastPower->onAC) {
      events.push_back(event("power",
                             {{"event", current.onAC ? "pluggedIn" : "unplugged"},
                              {"batteryLevel", current.batteryLevel ? Value(*current.batteryLevel)
                                                                    : Value(nullptr)}},
                             at));
    }
  }
  lastPower = current;
  return events;
}

std::vector<TriggerEvent> screensCounted(int& screenCount, int count, Timestamp at) {
  if (count == screenCount) return {};
  // One event covers the whole step: from 1 screen to 3 is a single "connected" with count 3.
  const char* word = count > screenCount ? "connected" : "disconnected";
  screenCount = count;
  return {event("display", {{"event", word}, {"count", count}}, at)};
}

std::vector<TriggerEvent> idleChecked(double& lastIdle, double seconds, Timestamp at) {
  const double previous = std::exchange(lastIdle, seconds);
  // A drop in idle time means there was input since the last check. 125 s followed by 3 s gives
  // "returned" with awaySeconds 125 and awayMinutes 2. This test comes first, so 300 s followed by
  // 70 s is a return as well and not a tick.
  if (previous > seconds && previous >= 60) {
    return {event("idle",
                  {{"event", "returned"},
                   {"awaySeconds", std::round(previous)},
                   {"awayMinutes", std::round(previous / 60)}},
                  at)};
  }
  if (seconds >= 60) {
    return {event("idle",
                  {{"event", "tick"},
                   {"idleSeconds", seconds},
                   {"previousIdleSeconds", previous},
                   {"awayMinutes", std::round(seconds / 60)}},
                  at)};
  }
  return {};
}

std::vector<TriggerEvent> networkChanged(std::optional<std::string>& lastConnection,
                                         const std::string& connection, Timestamp at) {
  std::vector<TriggerEvent> events;
  if (lastConnection && *lastConnection != connection) {
    // The new word is tested first: "wifi" to "none" is "offline", "none" to "wifi" is "online",
    // and "wifi" to "ethernet" is "changed".
    const char* word = connection == "none"        ? "offline"
                       : *lastConnection == "none" ? "online"
                                                   : "changed";
    events.push_back(event("network", {{"event", word}, {"connection", connection}}, at));
  }
  lastConnection = connection;
  return events;
}

std::vector<TriggerEvent> appearanceAnnounced(std::optional<bool>& lastDark, bool dark, Timestamp at) {
  // An empty optional equals neither true nor false, which is how the first announcement gets past
  // this line.
  if (lastDark == dark) return {};
  lastDark = dark;
  return {event("appearance", {{"event", dark ? "dark" : "light"}}, at)};
}

}  // namespace brindlet::SourceRules
