#pragma once
// The lasting record of what the macros did: the last 200 finished runs, newest first, with
// their steps, kept in "activity.json". Runs held back again and again for the same reason fold
// into one entry with a count. A plain value, used from one thread by its owner; its entries
// are shared with the saves still waiting, which write them on the saver's thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "base/uuid.h"
#include "model/run_record.h"
#include "stores/file_saver.h"

namespace brindlet {

struct Macro;

class ActivityLog {
 public:
  struct Step {
    std::string name;
    std::optional<std::string> label;  // none when the step log's label is empty
    std::string type;
    std::string status;  // raw RunStatus text
    std::optional<std::string> message;
    std::optional<double> seconds;  // how long it ran; none when nobody measured it

    friend bool operator==(const Step&, const Step&) = default;
  };

  struct Entry {
    Uuid id;  // the run's id
    Uuid macroID;
    std::string macroName;
    std::string trigger;
    Timestamp date;                 // when the run started
    std::optional<double> seconds;  // end minus start; none without an end
    std::string status;             // raw RunStatus text, never "running"
    std::optional<std::string> error;
    std::vector<Step> steps;
    std::int64_t times = 1;  // how many held runs in a row it stands for

    // The entry of a record (times 1), within the bounds below.
    static Entry from(const RunRecord& record);

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  static constexpr std::size_t limit = 200;
  // What one entry keeps of a long run: the first and the last steps, with one step between
  // them (of no type) saying how many were left out, and each text cut after its first
  // characters. So the file stays a few tens of megabytes at most.
  static constexpr std::size_t stepsKeptAtEachEnd = 100;
  static constexpr std::size_t longestText = 1000;
  // A text as an entry keeps it: its first `longestText` characters, then "…" when it has more.
  static std::string cut(std::string_view text);

  // A run's record cut as an entry cuts it: the first and the last steps with the step between
  // them, and each text cut. The kept steps keep what an entry drops (ids, depth, outputs),
  // so it still tells how each step last went.
  static RunRecord trimmed(const RunRecord& record);

  ActivityLog() = default;

  // The log in the file; an empty log when the file is missing or does not read whole (a file
  // with a saver is then set aside, as JsonFile::load says; a path is only read).
  static ActivityLog load(const SavedFile& file);
  static ActivityLog load(const std::filesystem::path& file);
  // Hands the file's saver the entries as they are now, to be written as the file's new text on
  // its thread; a failure leaves the old file, is told to the file's `done` and is kept to be
  // written again (SavedFile::save).
  void save(const SavedFile& file) const;

  // Takes in a run's final record: false when it was turned away (still running, or a dry run).
  bool add(const RunRecord& record);
  // Whether the record is one more of the same held run as an entry with that status and error.
  static bool repeats(const RunRecord& record, std::string_view status,
                      const std::optional<std::string>& error);

  // A copy of the entries, newest first.
  std::vector<Entry> entries() const;
  // The runs the entries keep, newest first, as run records: their steps with the times they
  // ran (none where the entry kept none) but without outputs, at the top level, and nothing
  // returned. An entry whose status or a step's status
  // is not a run status is left out.
  std::vector<RunRecord> records() const;

  // What an agent reads about one macro: whether it is switched on, and its newest entries (at
  // most `limit`, at least one) with when, how started and how each ended, plain lines joined
  // by line feeds. Times are worded relative to `now` in the person's language.
  std::string report(const Macro& macro, int limit, Timestamp now) const;

  friend bool operator==(const ActivityLog& a, const ActivityLog& b);

 private:
  using Shared = std::shared_ptr<const Entry>;
  static std::optional<ActivityLog> decode(const Value& json);

  std::vector<Shared> entries_;  // newest first; never changed in place
};

}  // namespace brindlet
