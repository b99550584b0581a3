#pragma once
// Each macro's last real trigger values, kept as realistic test values for the editor and for
// agents' rehearsals, in "last-events.json". Safe to use from any thread: a lock guards the
// events, and each change hands a snapshot to the file's saver while it holds the lock, so the
// later snapshot is the one the file keeps; nothing waits for the disk.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "base/time.h"
#include "base/uuid.h"
#include "model/value.h"
#include "stores/file_saver.h"

namespace brindlet {

class LastEvents {
 public:
  struct Event {
    Value::Dict values;  // the trigger values as the run saw them, long texts cut
    Timestamp date;      // when they were recorded

    friend bool operator==(const Event&, const Event&) = default;
  };

  // Texts directly among the values are cut to this many characters.
  static constexpr std::size_t longestText = 4000;

  // Loads the file when one is given; without one the store lives in memory only. A file that
  // cannot be read whole reads as no events.
  explicit LastEvents(std::optional<SavedFile> file = std::nullopt);

  // Stores the values as the macro's last event, replacing any earlier one, and saves.
  void record(const Value::Dict& values, const Uuid& macroID, Timestamp at);
  std::optional<Event> event(const Uuid& macroID) const;
  // Forgets every other macro's event; saves only when that removed any.
  void keepOnly(const std::set<Uuid>& macroIDs);

 private:
  // Hands the events to the saver; called with the lock held.
  void save() const;

  mutable std::mutex lock_;  // guards events_
  std::map<Uuid, Event> events_;
  const std::optional<SavedFile> file_;
};

}  // namespace brindlet
