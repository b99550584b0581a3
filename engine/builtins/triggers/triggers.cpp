/*
 * Joins the built-in trigger types into one list and keeps the output lists that clock and
 * calendar triggers share. Each list sits in a function-local static, which C++ initialises once
 * even when threads race to it, so the returned references stay valid and callers see the same
 * objects.
 */
#include "builtins/triggers/triggers.h"

#include <algorithm>
#include <iterator>

#include "builtins/triggers/trigger_groups.h"

namespace brindlet::Builtins {

const std::vector<TriggerDefinition>& triggers() {
  static const std::vector<TriggerDefinition> list = [] {
    // Copied, since paymentTrigger returns a shared constant; the two lists below are temporaries
    // and can be moved from. Appending order is the catalogue's order.
    std::vector<TriggerDefinition> all{paymentTrigger()};
    std::ranges::move(systemTriggers(), std::back_inserter(all));
    std::ranges::move(activityTriggers(), std::back_inserter(all));
    return all;
  }();
  return list;
}

const std::vector<OutputSpec>& timeOutputs() {
  static const std::vector<OutputSpec> outputs{
      {.key = "time", .label = "Time (HH:mm)"},
      {.key = "date", .label = "Date (yyyy-MM-dd)"},
      {.key = "weekday", .label = "Weekday (1 = Sunday)"},
  };
  return outputs;
}

const std::vector<OutputSpec>& calendarOutputs() {
  static const std::vector<OutputSpec> outputs{
      {.key = "title", .label = "Event title", .sample = "Team meeting"},
      {.key = "start", .label = "Start (2026-03-14 09:30)"},
      {.key = "date", .label = "Date (2026-03-14)"},
      {.key = "time", .label = "Time (09:30)"},
      {.key = "location", .label = "Location"},
      {.key = "calendar", .label = "Calendar name"},
      {.key = "link", .label = "Link to join", .sample = "https://meet.example.com/join"},
  };
  return outputs;
}

}  // namespace brindlet::Builtins
