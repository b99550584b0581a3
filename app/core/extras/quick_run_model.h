#pragma once
// The quick-run palette's list: the macros whose names match what was typed, best match first
// (every macro, in the list's order, for an empty query), and which row is selected. Typing
// selects the first row again; the arrows move the selection without wrapping.
#include <QAbstractListModel>
#include <QRect>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/registry.h"
#include "core/application/feeds/macro_list_diff.h"
#include "model/macro.h"

namespace brindlet {

class QuickRunModel final : public QAbstractListModel {
 public:
  enum Role { IdRole = Qt::UserRole + 1, IconRole, TintRole, EnabledRole, RunningRole, SelectedRole };

  // `isRunning` answers whether a macro has a run going.
  explicit QuickRunModel(std::function<bool(const Uuid&)> isRunning, QObject* parent = nullptr);

  // The macros and the catalogue their badges are drawn from; the selection stays where it is.
  void setMacros(std::vector<Macro> macros, const Registry& registry);
  void setQuery(const QString& query);
  const QString& query() const { return query_; }
  // The list changed as the diff says: macros changed in place, under the same names, update
  // their rows; anything else ranks the list again.
  void follow(std::vector<Macro> macros, const MacroListDiff& diff);
  // Runs of these macros started or ended: their rows' running marks follow.
  void runsChanged(const std::set<Uuid>& macros);

  int selected() const { return selected_; }
  void setSelected(int row);
  void selectNext();
  void selectPrevious();
  // The selected macro, when the selection is one of the rows.
  std::optional<Uuid> selectedMacro() const;
  // The line shown instead of the rows when there are none.
  QString emptyMessage() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void rank();

  std::function<bool(const Uuid&)> isRunning_;
  std::vector<Macro> macros_;
  Registry registry_;
  QString query_;
  std::vector<std::size_t> rows_;  // places in macros_
  int selected_ = 0;
};

namespace QuickRun {

// The positions of the macros whose names the query matches, best first; equal scores (and an
// empty query) keep the list's order.
std::vector<std::size_t> ranked(const std::vector<Macro>& macros, std::string_view query);

// Where a palette of `size` goes on a screen's available area: centred across, its centre 62 %
// of the way up.
QPoint placement(const QRect& available, QSize size);

}  // namespace QuickRun

}  // namespace brindlet
