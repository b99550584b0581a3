#pragma once
// What one turn of the event loop did to the recent runs: the runs recorded, changed or
// removed, by id, and the macros they belong to. A view looks each run up in the application
// object's list (gone means removed) and touches only the rows of these runs and macros.
#include <QMetaType>
#include <QTimer>

#include <functional>
#include <set>

#include "model/run_record.h"

namespace brindlet {

struct RunBatch {
  std::set<Uuid> runs;
  std::set<Uuid> macros;

  bool empty() const { return runs.empty(); }
  friend bool operator==(const RunBatch&, const RunBatch&) = default;
};

// Gathers the runs changed during one turn of the event loop and hands them on as one batch
// when the loop comes round again.
class RunFeed final {
 public:
  explicit RunFeed(std::function<void(const RunBatch&)> publish);

  // The run was recorded, replaced or removed.
  void note(const RunRecord& run);

 private:
  std::function<void(const RunBatch&)> publish_;
  RunBatch pending_;
  QTimer due_;
};

}  // namespace brindlet

Q_DECLARE_METATYPE(brindlet::RunBatch)
