/*
 * Shows runs as a tree of two levels, from copies of the application's runs. runs_, shapes_ and
 * keys_ share row positions, and rows_ leads from a key back to its row. A run row has internal id
 * 0, while a line carries its run's key, by which parent, line, run and step find the run. A batch
 * is applied by follow as removals first, then replacements and insertions from the top. Shapes
 * change between Qt's begin and end calls, so rowCount agrees with what views have been told.
 */
#include "core/main_window/activity_model.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/application/app_model.h"
#include "core/main_window/activity_text.h"
#include "core/qt_text.h"

namespace brindlet {

ActivityModel::ActivityModel(AppModel& app, QObject* parent) : QAbstractItemModel(parent), app_(app) {
  runs_ = app_.runs();
  for (const RunRecord& run : runs_) {
    shapes_.push_back(shape(run));
    // Keys count up from 1 and are not reused, which leaves 0 free to mark a run row.
    keys_.push_back(nextKey_++);
  }
  reindex();
  connect(&app_, &AppModel::runsRecorded, this, &ActivityModel::follow);
}

// Touches no row itself: rows leave through follow.
void ActivityModel::clear() { app_.clearRuns(); }

ActivityModel::Shape ActivityModel::shape(const RunRecord& run) {
  return {.error = run.error.has_value(), .steps = run.steps.size(), .returned = !run.returnValue.isEmpty()};
}

void ActivityModel::follow(const RunBatch& batch) {
  // Where the batch's runs stand now; those not found were removed.
  const std::vector<RunRecord>& runs = app_.runs();
  // Ordered by position, so the last loop meets the runs from the top down. The search ends early
  // once each run of the batch is found, and reads the whole list when one was removed.
  std::map<std::size_t, const RunRecord*> standing;
  std::set<Uuid> kept;
  for (std::size_t at = 0; at < runs.size() && kept.size() < batch.runs.size(); ++at) {
    if (!batch.runs.contains(runs[at].id)) continue;
    standing.emplace(at, &runs[at]);
    kept.insert(runs[at].id);
  }
  // Goes from the bottom up, so erasing a row leaves the numbers of those still to be visited
  // unchanged.
  for (int row = static_cast<int>(runs_.size()) - 1; row >= 0; --row) {
    const Uuid& id = runs_[static_cast<std::size_t>(row)].id;
    if (!batch.runs.contains(id) || kept.contains(id)) continue;
    beginRemoveRows({}, row, row);
    runs_.erase(runs_.begin() + row);
    shapes_.erase(shapes_.begin() + row);
    keys_.erase(keys_.begin() + row);
    // The key map must be right before endRemoveRows, since views may ask for parents as soon as
    // it is called.
    reindex();
    endRemoveRows();
  }
  // The application object never reorders its runs, so taken from the top the rows above a
  // new run are those above it there.
  for (const auto& [at, run] : standing) {
    if (const int row = rowOfRun(run->id); row >= 0) {
      if (!(runs_[static_cast<std::size_t>(row)] == *run)) replaceAt(row, *run);
      continue;
    }
    // With B and C here and D, A, B, C in the application's list, D goes in at 0 and then A at 1.
    const int row = static_cast<int>(at);
    beginInsertRows({}, row, row);
    runs_.insert(runs_.begin() + row, *run);
    shapes_.insert(shapes_.begin() + row, shape(*run));
    keys_.insert(keys_.begin() + row, nextKey_++);
    reindex();
    endInsertRows();
  }
}

int ActivityModel::rowOfRun(const Uuid& id) const {
  const auto found = std::find_if(runs_.begin(), runs_.end(), [&](const RunRecord& run) { return run.id == id; });
  return found == runs_.end() ? -1 : static_cast<int>(found - runs_.begin());
}

// Keeps the existing lines when only steps were added, so views hold on to them; any other change
// of shape removes the lines and inserts them anew.
void ActivityModel::replaceAt(int row, const RunRecord& run) {
  const QModelIndex runIndex = index(row, 0);
  const Shape before = shapes_[row];
  const Shape after = shape(run);
  if (before.error == after.error && before.returned == after.returned && after.steps >= before.steps) {
    // The usual change while a run goes on: its steps so far changed, more came after them.
    if (after.steps > before.steps) {
      // New steps go after the old ones and before a returned value. With an error and 2 steps
      // growing to 4, the first new row is 3 and the last 4.
      const int first = (before.error ? 1 : 0) + static_cast<int>(before.steps);
      beginInsertRows(runIndex, first, first + static_cast<int>(after.steps - before.steps) - 1);
      runs_[row] = run;
      shapes_[row] = after;
      endInsertRows();
    } else {
      runs_[row] = run;
    }
    if (after.lines() > 0) Q_EMIT dataChanged(index(0, 0, runIndex), index(after.lines() - 1, 0, runIndex));
  } else {
    // An error or a returned value came or went: the run's lines are laid out again.
    if (before.lines() > 0) {
      beginRemoveRows(runIndex, 0, before.lines() - 1);
      // The empty shape makes rowCount say 0 here, so the new run can be stored while no line is
      // laid out by the old shape.
      shapes_[row] = {};
      endRemoveRows();
    }
    runs_[row] = run;
    if (after.lines() > 0) {
      beginInsertRows(runIndex, 0, after.lines() - 1);
      shapes_[row] = after;
      endInsertRows();
    }
  }
  Q_EMIT dataChanged(runIndex, runIndex);
}

// Needed after every insertion or removal, because the rows beneath it shift while their keys
// stay.
void ActivityModel::reindex() {
  rows_.clear();
  for (std::size_t row = 0; row < keys_.size(); ++row) rows_[keys_[row]] = static_cast<int>(row);
}

int ActivityModel::rowOf(quintptr key) const {
  const auto found = rows_.find(key);
  return found == rows_.end() ? -1 : found->second;
}

// Lines stand in the order error, steps, returned value. With an error and 2 steps, row 0 is the
// error, 1 and 2 are steps and 3 is the returned value. The index must be valid and its run still
// listed.
ActivityModel::Line ActivityModel::line(const QModelIndex& index) const {
  if (index.internalId() == 0) return Line::run;
  const Shape& lines = shapes_[rowOf(index.internalId())];
  int row = index.row();
  if (lines.error) {
    if (row == 0) return Line::error;
    --row;
  }
  return static_cast<std::size_t>(row) < lines.steps ? Line::step : Line::returned;
}

const RunRecord& ActivityModel::run(const QModelIndex& index) const {
  return runs_[index.internalId() == 0 ? index.row() : rowOf(index.internalId())];
}

// Only for an index that `line` calls a step; the error line, when there is one, is taken off the
// row to get the step's position.
const StepLog& ActivityModel::step(const QModelIndex& index) const {
  const int runRow = rowOf(index.internalId());
  return runs_[runRow].steps[static_cast<std::size_t>(index.row() - (shapes_[runRow].error ? 1 : 0))];
}

QModelIndex ActivityModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  if (!parent.isValid()) return row < static_cast<int>(runs_.size()) ? createIndex(row, 0, quintptr{0}) : QModelIndex();
  if (parent.internalId() != 0 || parent.row() >= static_cast<int>(runs_.size())) return {};
  if (row >= shapes_[parent.row()].lines()) return {};
  // Carries the run's key rather than its row, so the line's index still leads to its run after
  // other runs come or go.
  return createIndex(row, 0, keys_[parent.row()]);
}

QModelIndex ActivityModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  const int row = rowOf(child.internalId());
  return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr{0});
}

int ActivityModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(runs_.size());
  // Lines have no children of their own.
  if (parent.internalId() != 0 || parent.column() != 0) return 0;
  return shapes_[parent.row()].lines();
}

int ActivityModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ActivityModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const RunRecord& record = run(index);
  switch (line(index)) {
    case Line::run: {
      QStringList parts{toQt(record.macroName), toQt(record.trigger)};
      if (record.isDryRun) parts << QStringLiteral("nothing was changed");
      parts << toQt(rawValue(record.status));
      if (const auto duration = ActivityText::runDuration(record)) parts << toQt(*duration);
      parts << ActivityText::timeOfDay(record.startedAt, QLocale());
      return parts.join(QStringLiteral(", "));
    }
    case Line::error:
      // Can be read without a check, as the shape has an error line only when the run has an
      // error.
      return toQt(*record.error);
    case Line::step: {
      const StepLog& log = step(index);
      QString header = (log.label.empty() ? QString() : toQt(log.label) + QLatin1Char(' ')) + toQt(log.name);
      if (const auto duration = ActivityText::stepDuration(log)) header += QStringLiteral(", ") + toQt(*duration);
      QStringList lines{header};
      if (log.message) lines << toQt(*log.message);
      for (const std::string& output : ActivityText::outputLines(log.outputs)) lines << toQt(output);
      return lines.join(QLatin1Char('\n'));
    }
    case Line::returned:
      // The shape and `returned` both test isEmpty, so a returned line has a text here.
      return toQt(*ActivityText::returned(record.returnValue));
  }
  return {};
}

}  // namespace brindlet
