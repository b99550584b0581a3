#pragma once
// The activity view's list: the application object's recent runs as a tree, newest first. A
// run's children are what its opened row shows: its error, one line per step log and the value
// it returned. Follows the application object's run batches by id: a run replaced in place
// keeps its row (and the view's opened state), new runs come in where they stand, removed ones
// leave; the rows of other runs are not looked at and nothing is reset.
#include <QAbstractItemModel>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/application/feeds/run_batch.h"
#include "model/run_record.h"

namespace brindlet {

class AppModel;

class ActivityModel final : public QAbstractItemModel {
 public:
  // What a row of the tree stands for.
  enum class Line { run, error, step, returned };

  explicit ActivityModel(AppModel& app, QObject* parent = nullptr);

  // "Clear": every run that has ended leaves the list; those still going stay, in their order.
  // The stored activity log keeps them all.
  void clear();
  bool isEmpty() const { return runs_.empty(); }

  Line line(const QModelIndex& index) const;
  // The run of a run row or of one of its lines.
  const RunRecord& run(const QModelIndex& index) const;
  // The step log of a step line.
  const StepLog& step(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // Display: the line's text as assistive technology reads it and as Copy takes it.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  struct Shape {
    bool error = false;
    std::size_t steps = 0;
    bool returned = false;
    int lines() const { return (error ? 1 : 0) + static_cast<int>(steps) + (returned ? 1 : 0); }
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  static Shape shape(const RunRecord& run);
  void follow(const RunBatch& batch);
  int rowOfRun(const Uuid& id) const;
  void replaceAt(int row, const RunRecord& run);
  void reindex();
  int rowOf(quintptr key) const;

  AppModel& app_;
  std::vector<RunRecord> runs_;
  // The lines each run row holds now (what rowCount says while a row's lines change).
  std::vector<Shape> shapes_;
  // A key per run that stays while the run stays, so a line finds its run after rows move.
  std::vector<quintptr> keys_;
  std::unordered_map<quintptr, int> rows_;
  quintptr nextKey_ = 1;
};

}  // namespace brindlet
