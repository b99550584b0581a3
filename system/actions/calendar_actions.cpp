// Show Calendar and Add Calendar Event. Their settings are checked as on any computer; this one
// has no calendar store for them to reach, so each then fails with one sentence.
#include <optional>
#include <string>

#include "actions/system_groups.h"
#include "base/brindlet_error.h"
#include "builtins/category.h"
#include "builtins/helpers/dates.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

constexpr std::string_view calendarUnavailable = "Calendar isn't available on this computer: it only runs on a Mac.";

std::optional<Timestamp> parsedDate(std::string_view text, const ActionContext& context) {
  const Timestamp now = context.services && context.services->clock ? context.services->clock()
                                                                    : std::chrono::system_clock::now();
  return DateParsing::parse(text, now, TimeZone::current());
}

asio::awaitable<Value::Dict> showCalendar(Params params, ActionContext context) {
  const std::string date(text::trimmedSpacesAndTabs(params.string("date")));
  if (!date.empty() && !parsedDate(date, context)) {
    throw BrindletError::message("\u201C" + date + "\u201D isn't a date I understand. Try today, tomorrow or 2026-03-14.");
  }
  throw BrindletError::message(std::string(calendarUnavailable));
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> createEvent(Params params, ActionContext context) {
  params.requiredString("title");
  const std::string start = params.requiredString("start");
  if (!parsedDate(start, context)) {
    throw BrindletError::message("\u201C" + start +
                                 "\u201D isn't a date and time I understand. Try tomorrow 09:00 or 2026-03-14 09:30.");
  }
  const double minutes = params.number("minutes");
  if (!(minutes > 0 && minutes <= 10080)) throw BrindletError::message("The length must be between 1 minute and a week");
  throw BrindletError::message(std::string(calendarUnavailable));
  co_return Value::Dict{};
}

ParamSpec textSetting(std::string key, std::string label, std::string placeholder = {}, bool required = false) {
  return {.key = std::move(key), .label = std::move(label), .kind = ParamKind::text(),
          .placeholder = std::move(placeholder), .required = required};
}

}  // namespace

std::vector<ActionDefinition> calendarActions() {
  const std::string apps(Category::apps);
  return {
      {.descriptor = {.type = "showCalendar", .name = "Show Calendar", .summary = "Open Calendar on a particular day",
                      .icon = "calendar", .category = apps, .namePrefix = "calendar",
                      .params = {{.key = "date", .label = "Day", .kind = ParamKind::text(),
                                  .placeholder = "today, tomorrow, or 2026-03-14",
                                  .help = "Leave empty for today. An event's {{trigger.date}} works here."}},
                      .apps = {"com.apple.iCal"}},
       .run = showCalendar},
      {.descriptor = {.type = "createEvent", .name = "Add Calendar Event", .summary = "Put a new event in Calendar",
                      .icon = "calendar.badge.plus", .category = apps, .namePrefix = "event",
                      .params = {textSetting("title", "Title", {}, true),
                                 textSetting("start", "Starts", "tomorrow 09:00, or 2026-03-14 09:30", true),
                                 {.key = "minutes", .label = "Lasts (minutes)", .kind = ParamKind::number(),
                                  .defaultValue = 30},
                                 textSetting("calendar", "Calendar", "Your default calendar"),
                                 {.key = "notes", .label = "Notes", .kind = ParamKind::multiline()}},
                      .outputs = {{.key = "start", .label = "Start (2026-03-14 09:30)"},
                                  {.key = "date", .label = "Date"},
                                  {.key = "time", .label = "Time"},
                                  {.key = "calendar", .label = "Calendar it went into"}},
                      .apps = {"com.apple.iCal"}},
       .run = createEvent},
  };
}

}  // namespace brindlet::SystemItems
