/*
 * Adds finished runs to per-macro totals and carries those totals to and from a JSON object keyed
 * by macro id. The store holds no totals itself: a caller loads the map, asks countsTowardsUsage
 * about a record, adds it with count and hands the whole map back to save. The entry encoder and
 * decoder mirror each other, so a member changed in one must change in the other.
 */
#include "stores/usage_store.h"

#include "stores/json_file.h"
#include "stores/uuid_keys.h"
#include "stores/whole_number.h"

namespace brindlet {

void MacroUsage::count(const RunRecord& record) {
  ++runs;
  if (record.status == RunStatus::failed) ++failures;
  lastRun = record.endedAt.value_or(record.startedAt);
  totalSeconds += record.duration().value_or(0);
}

std::optional<double> MacroUsage::averageSeconds() const {
  // Keeps the division away from zero runs; 4 runs totalling 10 seconds average 2.5.
  if (runs < 1) return std::nullopt;
  return totalSeconds / static_cast<double>(runs);
}

bool countsTowardsUsage(const RunRecord& record) {
  if (record.isDryRun || !record.endedAt) return false;
  return record.status == RunStatus::success || record.status == RunStatus::failed ||
         record.status == RunStatus::cancelled;
}

namespace {

std::optional<MacroUsage> decodeUsage(const Value& entry) {
  if (!entry.isDict()) return std::nullopt;
  std::optional<std::int64_t> runs = wholeNumber(entry.find("runs"));
  std::optional<std::int64_t> failures = wholeNumber(entry.find("failures"));
  const Value* totalSeconds = entry.find("totalSeconds");
  if (!runs || !failures || !totalSeconds || !totalSeconds->isNumber()) return std::nullopt;
  MacroUsage usage{*runs, *failures, std::nullopt, *totalSeconds->numberPayload()};
  const Value* lastRun = entry.find("lastRun");
  // A missing or null last run is accepted, since encodeUsage leaves the member out when there is
  // none. Any other non-number rejects the entry, and with it the whole file.
  if (lastRun && !lastRun->isNull()) {
    if (!lastRun->isNumber()) return std::nullopt;
    usage.lastRun = fromSecondsSince2001(*lastRun->numberPayload());
    if (!usage.lastRun) return std::nullopt;
  }
  return usage;
}

Value encodeUsage(const MacroUsage& usage) {
  Value::Dict entry{{"runs", Value(usage.runs)},
                    {"failures", Value(usage.failures)},
                    {"totalSeconds", Value(usage.totalSeconds)}};
  if (usage.lastRun) entry.emplace("lastRun", secondsSince2001(*usage.lastRun));
  return Value(std::move(entry));
}

}  // namespace

std::map<Uuid, MacroUsage> UsageStore::load() const {
  return JsonFile::load(file_, "its run counts", [](const Value& json) { return decodeUuidKeyed<MacroUsage>(json, decodeUsage); })
      .value_or(std::map<Uuid, MacroUsage>{});
}

void UsageStore::save(const std::map<Uuid, MacroUsage>& usage) const {
  Value::Dict object;
  for (const auto& [id, totals] : usage) object.emplace(id.string(), encodeUsage(totals));
  JsonFile::write(file_, Value(std::move(object)), {.pretty = false, .escapeSlashes = true});
}

}  // namespace brindlet
