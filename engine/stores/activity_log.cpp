/*
 * Turns finished runs into entries of bounded size, keeps those in a newest-first list and moves
 * them to and from JSON and run records. A record comes in through add, which replaces, folds or
 * inserts an entry; records goes the other way, and decode and save carry the list from and to the
 * file. Entries sit behind shared pointers to const, so a change swaps the pointer and never
 * touches the entry. That is what lets a save still waiting on the saver's thread read its copied
 * handles while the owner goes on adding.
 */
#include "stores/activity_log.h"

#include <algorithm>

#include "stores/json_file.h"
#include "stores/whole_number.h"
#include "text/text.h"

namespace brindlet {

namespace {

std::string shortened(const std::string& text) { return ActivityLog::cut(text); }

std::optional<std::string> shortened(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return ActivityLog::cut(*text);
}

// The order follows the members of Step, and several of them are strings, so a swap would still
// compile. An empty label becomes none here, and logOf turns none back into an empty label.
ActivityLog::Step stepOf(const StepLog& log) {
  return {shortened(log.name), log.label.empty() ? std::nullopt : std::optional(shortened(log.label)),
          shortened(log.type), std::string(rawValue(log.status)), shortened(log.message), log.duration};
}

ActivityLog::Step leftOut(std::size_t count) {
  return {text::formatNumber(static_cast<double>(count)) + " steps in between were left out",
          std::nullopt, "", std::string(rawValue(RunStatus::skipped)), std::nullopt, std::nullopt};
}

// What a log keeps of a run's steps: `keep` gets each kept step's log, `leaveOut` the number of
// steps left out between the first and the last ones, in their order.
template <class Keep, class LeaveOut>
void forKeptSteps(const StepLogList& logs, Keep keep, LeaveOut leaveOut) {
  constexpr std::size_t atEachEnd = ActivityLog::stepsKeptAtEachEnd;
  // The one extra step is allowed because leaving out a single step would put a line in its place
  // and save nothing. 201 steps are all kept; 202 give steps 0 to 99, a count of 2, then steps 102
  // to 201. The result is at most 201 steps, so a record that went through trimmed passes here
  // whole and its count step survives.
  if (logs.size() <= 2 * atEachEnd + 1) {
    for (const StepLog& log : logs) keep(log);
    return;
  }
  for (std::size_t i = 0; i < atEachEnd; ++i) keep(logs[i]);
  leaveOut(logs.size() - 2 * atEachEnd);
  for (std::size_t i = logs.size() - atEachEnd; i < logs.size(); ++i) keep(logs[i]);
}

// A step of an entry as a step log; none when its status is not a run status.
std::optional<StepLog> logOf(const ActivityLog::Step& step) {
  const std::optional<RunStatus> status = runStatusFromRaw(step.status);
  // Only a status word can make this fail. The fields an entry does not hold keep the defaults of
  // StepLog.
  if (!status) return std::nullopt;
  StepLog log;
  log.name = step.name;
  log.type = step.type;
  log.label = step.label.value_or("");
  log.status = *status;
  log.message = step.message;
  log.duration = step.seconds;
  return log;
}

}  // namespace

std::string ActivityLog::cut(std::string_view text) { return text::truncated(text, longestText); }

ActivityLog::Entry ActivityLog::Entry::from(const RunRecord& record) {
  Entry entry{record.id,
              record.macroID,
              shortened(record.macroName),
              shortened(record.trigger),
              record.startedAt,
              record.duration(),
              std::string(rawValue(record.status)),
              shortened(record.error),
              {},
              1};
  // The callbacks run in step order, so pushing back is enough to put the count between the first
  // and the last steps.
  forKeptSteps(
      record.steps, [&](const StepLog& log) { entry.steps.push_back(stepOf(log)); },
      [&](std::size_t count) { entry.steps.push_back(leftOut(count)); });
  return entry;
}

RunRecord ActivityLog::trimmed(const RunRecord& record) {
  RunRecord kept = record;
  kept.macroName = shortened(record.macroName);
  kept.trigger = shortened(record.trigger);
  kept.error = shortened(record.error);
  // The copy above brought all the steps along; they are emptied here and filled again with the
  // kept ones.
  kept.steps = {};
  forKeptSteps(
      record.steps,
      [&](const StepLog& log) {
        // Goes through stepOf so that the texts are cut by the same rule as in an entry, while the
        // copy of the log holds on to everything else.
        const Step shown = stepOf(log);
        StepLog cutLog = log;
        cutLog.name = shown.name;
        cutLog.label = shown.label.value_or("");
        cutLog.type = shown.type;
        cutLog.message = shown.message;
        kept.steps.push_back(std::move(cutLog));
      },
      [&](std::size_t count) { kept.steps.push_back(*logOf(leftOut(count))); });
  return kept;
}

// Both sides must be held and give the same reason, so a change of reason starts a new entry. Runs
// with any other status are not folded, even when they are alike.
bool ActivityLog::repeats(const RunRecord& record, std::string_view status,
                          const std::optional<std::string>& error) {
  return record.status == RunStatus::held && status == "held" && record.error == error;
}

// The order of the checks matters: a run already in the list is looked for by id before folding,
// so hearing of the same held run again does not raise the count.
bool ActivityLog::add(const RunRecord& record) {
  if (record.status == RunStatus::running || record.isDryRun) return false;

  auto sameRun = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Shared& entry) { return entry->id == record.id; });
  // The new entry takes the old one's place in the list instead of moving to the front. A save
  // that copied the old handle still writes the old entry.
  if (sameRun != entries_.end()) {
    *sameRun = std::make_shared<const Entry>(Entry::from(record));
    return true;
  }

  // The list is newest first, so the first hit is the macro's latest entry. Entries of other
  // macros in between don't stop a fold, but a run of this macro that ended otherwise does.
  auto newestOfMacro = std::find_if(entries_.begin(), entries_.end(), [&](const Shared& entry) {
    return entry->macroID == record.macroID;
  });
  if (newestOfMacro != entries_.end() &&
      repeats(record, (*newestOfMacro)->status, (*newestOfMacro)->error)) {
    // The folded entry carries the id, date and steps of the latest run and moves to the front. An
    // entry with times 2 followed by one more held run becomes times 3.
    Entry folded = Entry::from(record);
    folded.times = (*newestOfMacro)->times + 1;
    // The count has to be read before this line, since erasing invalidates the iterator. One entry
    // goes and one comes, so the length stays the same and needs no check against the limit.
    entries_.erase(newestOfMacro);
    entries_.insert(entries_.begin(), std::make_shared<const Entry>(std::move(folded)));
    return true;
  }

  entries_.insert(entries_.begin(), std::make_shared<const Entry>(Entry::from(record)));
  // The oldest entries are at the end, so with 201 entries the last one falls off.
  if (entries_.size() > limit) entries_.resize(limit);
  return true;
}

namespace {

std::optional<RunRecord> recordOf(const ActivityLog::Entry& entry) {
  const std::optional<RunStatus> status = runStatusFromRaw(entry.status);
  if (!status) return std::nullopt;
  RunRecord record;
  record.id = entry.id;
  record.macroID = entry.macroID;
  record.macroName = entry.macroName;
  record.trigger = entry.trigger;
  record.startedAt = entry.date;
  record.status = *status;
  record.error = entry.error;
  // An entry keeps a length, not an end, so the end is worked out from the start: 2.5 seconds give
  // an end 2.5 seconds after the date. Without a length the record has no end either.
  if (entry.seconds) {
    record.endedAt = entry.date + std::chrono::duration_cast<Timestamp::duration>(
                                      std::chrono::duration<double>(*entry.seconds));
  }
  for (const ActivityLog::Step& step : entry.steps) {
    std::optional<StepLog> log = logOf(step);
    // One step with an unknown status gives up the whole record, so a run is not shown with a step
    // silently missing.
    if (!log) return std::nullopt;
    record.steps.push_back(std::move(*log));
  }
  return record;
}

}  // namespace

std::vector<ActivityLog::Entry> ActivityLog::entries() const {
  std::vector<Entry> entries;
  entries.reserve(entries_.size());
  for (const Shared& entry : entries_) entries.push_back(*entry);
  return entries;
}

bool operator==(const ActivityLog& a, const ActivityLog& b) {
  // Compares what the handles point to, in order, since two logs with equal entries usually hold
  // different pointers.
  return std::equal(a.entries_.begin(), a.entries_.end(), b.entries_.begin(), b.entries_.end(),
                    [](const ActivityLog::Shared& x, const ActivityLog::Shared& y) { return *x == *y; });
}

std::vector<RunRecord> ActivityLog::records() const {
  std::vector<RunRecord> records;
  records.reserve(entries_.size());
  for (const Shared& entry : entries_) {
    if (std::optional<RunRecord> record = recordOf(*entry)) records.push_back(std::move(*record));
  }
  return records;
}

// ---- The file ----

namespace {

const std::string* text(const Value* value) { return value ? value->stringPayload() : nullptr; }

// A present optional member: absent or null gives none; another kind fails.
template <class Read>
bool readOptional(const Value& object, std::string_view key, Read read) {
  const Value* member = object.find(key);
  if (!member || member->isNull()) return true;
  return read(*member);
}

// When the member is absent or null, `out` is left as the caller set it, so it should start as
// none.
bool readOptionalText(const Value& object, std::string_view key, std::optional<std::string>& out) {
  return readOptional(object, key, [&](const Value& member) {
    if (!member.isString()) return false;
    out = *member.stringPayload();
    return true;
  });
}

bool readOptionalNumber(const Value& object, std::string_view key, std::optional<double>& out) {
  return readOptional(object, key, [&](const Value& member) {
    if (!member.isNumber()) return false;
    out = *member.numberPayload();
    return true;
  });
}

std::optional<ActivityLog::Step> decodeStep(const Value& object) {
  const std::string* name = text(object.find("name"));
  const std::string* type = text(object.find("type"));
  const std::string* status = text(object.find("status"));
  // The members must be there as strings but may be empty, as the type of a left-out line is. The
  // status word is not checked here: an unknown one loads and is written back, and only records
  // leaves that run out.
  if (!name || !type || !status) return std::nullopt;
  ActivityLog::Step step{*name, std::nullopt, *type, *status, std::nullopt, std::nullopt};
  if (!readOptionalText(object, "label", step.label) ||
      !readOptionalText(object, "message", step.message) ||
      !readOptionalNumber(object, "seconds", step.seconds)) {
    return std::nullopt;
  }
  return step;
}

// Reads what encodeEntry writes. Everything but "seconds" and "error" is required, "times"
// included, and one bad step fails the entry.
std::optional<ActivityLog::Entry> decodeEntry(const Value& object) {
  const std::string* id = text(object.find("id"));
  const std::string* macroID = text(object.find("macroID"));
  const std::string* macroName = text(object.find("macroName"));
  const std::string* trigger = text(object.find("trigger"));
  const std::string* date = text(object.find("date"));
  const std::string* status = text(object.find("status"));
  const Value* steps = object.find("steps");
  if (!id || !macroID || !macroName || !trigger || !date || !status || !steps || !steps->isList()) {
    return std::nullopt;
  }
  std::optional<Uuid> runID = Uuid::parse(*id);
  std::optional<Uuid> macro = Uuid::parse(*macroID);
  std::optional<Timestamp> started = parseIso8601(*date);
  std::optional<std::int64_t> count = wholeNumber(object.find("times"));
  if (!runID || !macro || !started || !count) return std::nullopt;
  // Filled by position, so it must follow the order of Entry's members; several are strings, and a
  // swap would still compile.
  ActivityLog::Entry entry{*runID,  *macro,       *macroName, *trigger, *started,
                           std::nullopt, *status, std::nullopt, {},       *count};
  if (!readOptionalNumber(object, "seconds", entry.seconds) || !readOptionalText(object, "error", entry.error)) {
    return std::nullopt;
  }
  for (const Value& stepObject : *steps->listPayload()) {
    std::optional<ActivityLog::Step> step = decodeStep(stepObject);
    if (!step) return std::nullopt;
    entry.steps.push_back(std::move(*step));
  }
  return entry;
}

Value encodeStep(const ActivityLog::Step& step) {
  Value::Dict object{{"name", step.name}, {"type", step.type}, {"status", step.status}};
  // Members without a value are not written at all, and the readers above take an absent member as
  // none, so a step comes back as it was.
  if (step.label) object.emplace("label", *step.label);
  if (step.message) object.emplace("message", *step.message);
  if (step.seconds) object.emplace("seconds", *step.seconds);
  return Value(std::move(object));
}

Value encodeEntry(const ActivityLog::Entry& entry) {
  Value::List steps;
  steps.reserve(entry.steps.size());
  for (const ActivityLog::Step& step : entry.steps) steps.push_back(encodeStep(step));
  Value::Dict object{{"id", entry.id.string()},
                     {"macroID", entry.macroID.string()},
                     {"macroName", entry.macroName},
                     {"trigger", entry.trigger},
                     {"date", iso8601String(entry.date)},
                     {"status", entry.status},
                     {"steps", Value(std::move(steps))},
                     {"times", Value(entry.times)}};
  if (entry.seconds) object.emplace("seconds", *entry.seconds);
  if (entry.error) object.emplace("error", *entry.error);
  return Value(std::move(object));
}

}  // namespace

// One entry that can't be read refuses the whole list, and load then starts from an empty log. The
// file's order is kept as it is, so it must be newest first. The limit is not applied here; a
// longer list is cut when add next inserts an entry.
std::optional<ActivityLog> ActivityLog::decode(const Value& json) {
  const Value* entries = json.find("entries");
  if (!entries || !entries->isList()) return std::nullopt;
  ActivityLog log;
  for (const Value& object : *entries->listPayload()) {
    std::optional<Entry> entry = decodeEntry(object);
    if (!entry) return std::nullopt;
    log.entries_.push_back(std::make_shared<const Entry>(std::move(*entry)));
  }
  return log;
}

ActivityLog ActivityLog::load(const SavedFile& file) {
  return JsonFile::load(file, "its activity log", decode).value_or(ActivityLog{});
}

ActivityLog ActivityLog::load(const std::filesystem::path& file) { return load(SavedFile{.path = file}); }

// The file must have a saver, because SavedFile::save calls it without a test.
void ActivityLog::save(const SavedFile& file) const {
  // Only the entries' handles are copied here: the text is made on the saver's thread.
  file.save([kept = entries_] {
    // Runs only when the save's turn comes, and not at all if a later save of the same file
    // replaces it first. It works on the captured handles and so shows the log as it was when save
    // was called.
    Value::List entries;
    entries.reserve(kept.size());
    for (const Shared& entry : kept) entries.push_back(encodeEntry(*entry));
    return json::write(Value::dict({{"entries", Value(std::move(entries))}}), {.pretty = false, .escapeSlashes = true});
  });
}

}  // namespace brindlet
