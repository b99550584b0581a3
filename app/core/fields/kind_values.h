#pragma once
// How the settings' editors convert between what a setting stores and what they show, kind by
// kind: times of day, weekdays, places, chosen files, switches. Locale-free.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "model/value.h"

namespace brindlet::KindValues {

// Time of day: the minutes after midnight a stored text shows, 09:00 for a text that is no time.
int shownMinutes(std::string_view stored);
// What a picked hour and minute store: "HH:MM" on the 24-hour clock.
std::string storedTime(int hour, int minute);
// Time of day as a person types it into the field: "1753", "17:53", "17.53", "553", "17", and
// on the 12-hour clock "5:53 PM", "5:53pm", "5 p.m.", "12 AM"; the minutes after midnight, nothing
// for a text that is no time.
std::optional<int> typedMinutes(std::string_view typed);
// Whether more typing may still make a time of the text: only digits, separators, spaces and the
// letters of AM and PM, and not too long.
bool mayBecomeTime(std::string_view typed);

// Weekdays (1 Sunday to 7 Saturday). The days a value holds: a list, a text of lines or one
// value, each entry a finite number cut toward zero; other entries are left out.
std::set<int> selectedDays(const Value& value);
// The value after clicking a day: the day added or removed, every held number kept, sorted,
// as a list of numbers (an empty list when the last day goes).
Value toggledDay(const Value& value, int day);

// The line under a place's field: the failure sentence after a lookup found nothing, else the
// format sentence for a text that is no place, else nothing.
std::optional<std::string> placeHint(std::string_view text, bool lookupFailed);

// A chosen file's path with the home folder written as "~".
std::string abbreviatedPath(std::string_view path, std::string_view home);

// A switch's state: the value's truth, false when it has none.
bool flag(const Value& value);

}  // namespace brindlet::KindValues
