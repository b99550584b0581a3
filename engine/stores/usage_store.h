#pragma once
// Running totals per macro (runs, failures, last run, time taken), from which the inspector
// shows an average, kept in "usage.json". Plain values; the application uses them on one thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "base/time.h"
#include "base/uuid.h"
#include "model/run_record.h"
#include "stores/file_saver.h"

namespace brindlet {

struct MacroUsage {
  std::int64_t runs = 0;
  std::int64_t failures = 0;
  std::optional<Timestamp> lastRun;  // when the last counted run ended (or started)
  double totalSeconds = 0;

  // Counts one finished run in; the caller decides with countsTowardsUsage whether it should.
  void count(const RunRecord& record);
  // Nothing before the first run.
  std::optional<double> averageSeconds() const;

  friend bool operator==(const MacroUsage&, const MacroUsage&) = default;
};

// A real run that ended as success, failed or cancelled.
bool countsTowardsUsage(const RunRecord& record);

class UsageStore {
 public:
  explicit UsageStore(SavedFile file) : file_(std::move(file)) {}

  const std::filesystem::path& file() const { return file_.path; }
  // Every macro's totals; nothing at all when the file cannot be read whole (it is then set
  // aside as JsonFile::load says).
  std::map<Uuid, MacroUsage> load() const;
  // Hands the file's new text to its saver; a failure leaves the old file, is told to the
  // file's `done` and is kept to be written again (SavedFile::save).
  void save(const std::map<Uuid, MacroUsage>& usage) const;

 private:
  SavedFile file_;
};

}  // namespace brindlet
