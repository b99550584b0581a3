/*
 * Keeps one event for each macro in a map and mirrors the whole map to a JSON object keyed by
 * macro id. Recording cuts long texts, replaces the macro's entry and saves; keepOnly drops
 * entries and saves if any went. Both change the map and call save under the same lock, so
 * snapshots reach the saver in the order of the changes. The constructor takes no lock, since no
 * other thread can have the object yet.
 */
#include "stores/last_events.h"

#include "stores/json_file.h"
#include "stores/uuid_keys.h"
#include "text/text.h"

namespace brindlet {

namespace {

std::optional<LastEvents::Event> decodeEvent(const Value& entry) {
  const Value* date = entry.find("date");
  const Value* values = entry.find("values");
  // Both fields must be there with the right type; the payloads are dereferenced below on the
  // strength of this check.
  if (!date || !date->isString() || !values || !values->isDict()) return std::nullopt;
  std::optional<Timestamp> when = parseIso8601(*date->stringPayload());
  if (!when) return std::nullopt;
  return LastEvents::Event{*values->dictPayload(), *when};
}

Value::Dict cutLongTexts(const Value::Dict& values) {
  Value::Dict cut;
  for (const auto& [key, value] : values) {
    const std::string* text = value.stringPayload();
    if (text) {
      // The limit counts characters but the sizes compared are bytes. That works because a prefix
      // has fewer bytes than its text exactly when something was cut off.
      std::string_view kept = text::prefix(*text, LastEvents::longestText);
      if (kept.size() < text->size()) {
        cut.emplace(key, Value(kept));
        continue;
      }
    }
    // Lists and dictionaries are copied whole, so a long text nested inside one keeps its full
    // length.
    cut.emplace(key, value);
  }
  return cut;
}

}  // namespace

LastEvents::LastEvents(std::optional<SavedFile> file) : file_(std::move(file)) {
  if (!file_) return;
  std::optional<std::map<Uuid, Event>> decoded =
      JsonFile::load(*file_, "the last events of its macros", [](const Value& json) { return decodeUuidKeyed<Event>(json, decodeEvent); });
  if (decoded) events_ = std::move(*decoded);
}

void LastEvents::record(const Value::Dict& values, const Uuid& macroID, Timestamp at) {
  // The copying and cutting happen before the lock is taken, so other threads don't wait for them.
  Event event{cutLongTexts(values), at};
  std::lock_guard guard(lock_);
  events_.insert_or_assign(macroID, std::move(event));
  save();
}

std::optional<LastEvents::Event> LastEvents::event(const Uuid& macroID) const {
  std::lock_guard guard(lock_);
  auto found = events_.find(macroID);
  if (found == events_.end()) return std::nullopt;
  return found->second;
}

void LastEvents::keepOnly(const std::set<Uuid>& macroIDs) {
  std::lock_guard guard(lock_);
  const std::size_t removed = std::erase_if(events_, [&](const auto& entry) { return !macroIDs.contains(entry.first); });
  if (removed > 0) save();
}

void LastEvents::save() const {
  if (!file_) return;
  Value::Dict object;
  for (const auto& [id, event] : events_) {
    // The keys and the date's form must match what decodeEvent reads, or the saved events are lost
    // at the next load.
    object.emplace(id.string(),
                   Value::dict({{"date", iso8601String(event.date)}, {"values", event.values}}));
  }
  // Events that can't be written as JSON leave the old file; a failed write is told to the
  // file's `done`.
  try {
    file_->save(
        json::write(Value(std::move(object)), {.escapeSlashes = true, .nonFiniteAsNull = true, .tooDeepAsNull = true}));
  } catch (const std::exception&) {
  }
}

}  // namespace brindlet
