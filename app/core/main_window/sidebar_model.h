#pragma once
// The sidebar's list as an item model: folder sections of macros (the loose ones first, under
// "Macros"), then "Timers" while any runs, then "Tools" (Activity and Global Variables). It
// follows the application object's change feed and the search: sections and rows are inserted,
// removed and moved by key, a changed macro's row (or one whose runs changed) is updated in
// place, and nothing is reset.
#include <QAbstractItemModel>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/application/app_model.h"
#include "core/main_window/row_state.h"

namespace brindlet {

class SidebarModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum class Kind { section, macro, timer, tool };
  // A section's folder name, for the macro sections' headers.
  enum Role { folderRole = Qt::UserRole + 1 };

  // The rows' marks and countdowns read the application object's clock.
  explicit SidebarModel(AppModel& model, QObject* parent = nullptr);
  ~SidebarModel() override;

  // The search field's text; the list follows it at once.
  void setQuery(const std::string& query);
  const std::string& query() const { return query_; }
  bool reordering() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // Display: the heading, the row's name; tooltip: the mark's or the timer's; accessible
  // description: the macro's spoken state.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  Kind kind(const QModelIndex& index) const;
  // The macro section's folder ("" for "Macros"); nothing for other sections and rows.
  std::optional<std::string> sectionFolder(const QModelIndex& index) const;
  const Macro* macro(const QModelIndex& index) const;
  const RunningTimer* timer(const QModelIndex& index) const;
  RowState::Facts facts(const Macro& macro) const;
  // The Activity entry's badge.
  int failedRuns() const;
  Timestamp now() const { return model_->now(); }

  // The selection a row stands for, and the row of a selection (invalid when not shown).
  std::optional<SidebarItem> item(const QModelIndex& index) const;
  QModelIndex indexOf(const SidebarItem& item) const;
  // The timers' rows, whose countdowns change every second.
  std::vector<QModelIndex> timerRows() const;
  // Their countdowns have moved on.
  void tick();

  AppModel& app() const { return *model_; }

 private:
  struct Section;
  class Steps;

  void macrosChanged(const MacroListDiff& diff);
  void runsRecorded(const RunBatch& batch);
  void refreshAll(Kind rows);
  void lay();
  QModelIndex sectionIndex(std::size_t position) const;
  const Section* sectionOf(const QModelIndex& index) const;

  QPointer<AppModel> model_;
  std::string query_;
  std::vector<std::unique_ptr<Section>> sections_;
  std::vector<std::string> sectionKeys_;
  // What a macro's row is laid out by.
  struct Placed {
    std::size_t place;   // in the macro list
    std::string folded;  // the name folded for search
    std::string folder;
  };
  std::unordered_map<std::string, Placed> placed_;  // by the macro's id text
};

}  // namespace brindlet
