// Show Calendar and Add Calendar Event, through the calendar store (CalendarAccess). Their
// settings are checked first; then access is required, which fails with the store's sentence
// where there is none.
#include <algorithm>
#include <optional>
#include <string>

#include "actions/system_groups.h"
#include "base/brindlet_error.h"
#include "builtins/category.h"
#include "builtins/helpers/dates.h"
#include "calendar/unavailable_calendar.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

std::shared_ptr<CalendarAccess> storeOf(const SharedServices& services) {
  if (services && services->calendar) return services->calendar;
  return std::make_shared<UnavailableCalendar>();
}

// The clock from the services wins where one is set, so that "today" and "tomorrow" can be worked
// out from a given moment; otherwise the system's time is used.
Timestamp nowOf(const ActionContext& context) {
  return context.services && context.services->clock ? context.services->clock()
                                                     : std::chrono::system_clock::now();
}

asio::awaitable<Value::Dict> showCalendar(SharedServices services, Params params, ActionContext context) {
  const std::string date(text::trimmedSpacesAndTabs(params.string("date")));
  // Read once, so that an empty date and a relative one such as "tomorrow" start from the same
  // moment.
  const Timestamp now = nowOf(context);
  // Starts as today, which an empty or blank date leaves in place. A date that can't be parsed
  // replaces it with nothing, and that is what the test below catches.
  std::optional<Timestamp> day = now;
  if (!date.empty()) day = DateParsing::parse(date, now, TimeZone::current());
  if (!day) {
    throw BrindletError::message("\u201C" + date + "\u201D isn't a date I understand. Try today, tomorrow or 2026-03-14.");
  }
  const std::shared_ptr<CalendarAccess> store = storeOf(services);
  co_await store->require();
  co_await store->showDay(*day);
  co_return Value::Dict{};
}

// The calendar a new event goes into: the first that can be changed whose title is the name in
// any letter case, or the default one when no name is given.
std::string calendarFor(const std::vector<StoreCalendar>& calendars, const std::string& name) {
  // The condition applies to the whole "and" on its right: without a name only the default mark
  // counts, with a name both the right to change and the title do. If a read-only "Work" comes
  // before a changeable "work", the name WORK picks the second.
  const auto found = std::find_if(calendars.begin(), calendars.end(), [&name](const StoreCalendar& calendar) {
    return name.empty() ? calendar.isDefault : calendar.allowsChanges && text::caseInsensitiveEqual(calendar.title, name);
  });
  // Gives back the store's own spelling of the title, not the one typed in the step, for both the
  // new event and the output.
  if (found != calendars.end()) return found->title;
  if (!name.empty()) {
    throw BrindletError::message("There's no calendar called \u201C" + name + "\u201D that events can be added to");
  }
  throw BrindletError::message("There's no calendar to add the event to");
}

asio::awaitable<Value::Dict> createEvent(SharedServices services, Params params, ActionContext context) {
  std::string title = params.requiredString("title");
  const std::string start = params.requiredString("start");
  const std::optional<Timestamp> begins = DateParsing::parse(start, nowOf(context), TimeZone::current());
  if (!begins) {
    throw BrindletError::message("\u201C" + start +
                                 "\u201D isn't a date and time I understand. Try tomorrow 09:00 or 2026-03-14 09:30.");
  }
  const double minutes = params.number("minutes");
  // Written as a negated range so that NaN is refused too, since each comparison with it is false.
  // The upper limit is 7 × 24 × 60 = 10080 minutes, itself allowed.
  if (!(minutes > 0 && minutes <= 10080)) throw BrindletError::message("The length must be between 1 minute and a week");
  const std::string name(text::trimmedSpacesAndTabs(params.string("calendar")));
  std::string notes = params.string("notes");

  const std::shared_ptr<CalendarAccess> store = storeOf(services);
  co_await store->require();
  const std::vector<StoreCalendar> calendars = co_await store->calendars();
  std::string calendar = calendarFor(calendars, name);
  // Goes through seconds as a double, so fractions count: 30 gives 1800 seconds and 1.5 gives 90.
  // The range check above has to come first, as it keeps the length small enough for the cast.
  const auto length = std::chrono::duration_cast<Timestamp::duration>(std::chrono::duration<double>(minutes * 60));
  // The calendar's title is copied, while title and notes are moved, because it is needed again
  // for the outputs. The end is the start plus elapsed time, so a clock change in between doesn't
  // alter the length.
  NewCalendarEvent event{.title = std::move(title), .start = *begins, .end = *begins + length,
                         .notes = std::move(notes), .calendar = calendar};
  co_await store->save(std::move(event));
  // Built only after the save, so a save that throws reports no event. The fields describe the
  // start, in the same time zone it was parsed in.
  Value::Dict outputs = DateParsing::fields(*begins, TimeZone::current());
  outputs["calendar"] = std::move(calendar);
  co_return outputs;
}

// The last two arguments may be left out, giving an optional setting with no placeholder; "title"
// passes empty braces for the placeholder to reach "required".
ParamSpec textSetting(std::string key, std::string label, std::string placeholder = {}, bool required = false) {
  return {.key = std::move(key), .label = std::move(label), .kind = ParamKind::text(),
          .placeholder = std::move(placeholder), .required = required};
}

}  // namespace

// The keys here are the ones showCalendar and createEvent read and return, so they change
// together. A length left at its default makes an event of 30 minutes.
std::vector<ActionDefinition> calendarActions(SharedServices services) {
  const std::string apps(Category::apps);
  return {
      {.descriptor = {.type = "showCalendar", .name = "Show Calendar", .summary = "Open Calendar on a particular day",
                      .icon = "calendar", .category = apps, .namePrefix = "calendar",
                      .params = {{.key = "date", .label = "Day", .kind = ParamKind::text(),
                                  .placeholder = "today, tomorrow, or 2026-03-14",
                                  .help = "Leave empty for today. An event's {{trigger.date}} works here."}},
                      .apps = {"com.apple.iCal"},
                      .risk = ActionRisk::none()},
       .run = bound(services, showCalendar)},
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
                      .apps = {"com.apple.iCal"},
                      .risk = {.review = RiskStatement::none(), .permissions = {PermissionKind::calendars}}},
       .run = bound(services, createEvent)},
  };
}

}  // namespace brindlet::SystemItems
