/*
 * Presents a ranked, filtered view of the macros as a flat Qt list model. The macros stay in their
 * own order, and a second vector holds the places of the matching ones, best first; a row number
 * is always translated through it. Those places are valid only for the macro vector they were
 * computed from, so the two change together inside a model reset, unless the names prove that the
 * ranking can't differ. The selection is a bare row number, which may point past the last row.
 */
#include "core/extras/quick_run_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/theme/theme_rules.h"
#include "logic/fuzzy_match.h"

namespace brindlet {

namespace QuickRun {

std::vector<std::size_t> ranked(const std::vector<Macro>& macros, std::string_view query) {
  std::vector<std::size_t> places(macros.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  // Places are ranked rather than macros, so nothing heavy is copied; the result is meaningless
  // once the macro vector is reordered.
  return FuzzyMatch::filter(places, query, [&](std::size_t place) -> std::string_view { return macros[place].name; });
}

// For a 1920 by 1040 area at the origin and a palette of 600 by 400, the centre is (960, 395.2)
// and the top left corner (660, 195).
QPoint placement(const QRect& available, QSize size) {
  const double centreX = available.x() + available.width() / 2.0;
  // 62 % of the way up is 38 % of the way down from the top.
  const double centreY = available.y() + available.height() * 0.38;
  return {static_cast<int>(std::lround(centreX - size.width() / 2.0)),
          static_cast<int>(std::lround(centreY - size.height() / 2.0))};
}

}  // namespace QuickRun

QuickRunModel::QuickRunModel(std::function<bool(const Uuid&)> isRunning, QObject* parent)
    : QAbstractListModel(parent), isRunning_(std::move(isRunning)) {}

void QuickRunModel::setMacros(std::vector<Macro> macros, const Registry& registry) {
  beginResetModel();
  macros_ = std::move(macros);
  // follow() passes registry_ itself here, so this can be a self-assignment.
  registry_ = registry;
  rank();
  endResetModel();
}

void QuickRunModel::setQuery(const QString& query) {
  // Without this return, setting the same text again would reset the view and lose the selection.
  if (query == query_) return;
  beginResetModel();
  query_ = query;
  rank();
  selected_ = 0;
  endResetModel();
}

void QuickRunModel::rank() { rows_ = QuickRun::ranked(macros_, query_.toStdString()); }

void QuickRunModel::follow(std::vector<Macro> macros, const MacroListDiff& diff) {
  // Ranking depends on names and their order alone, so when both are unchanged rows_ stays correct
  // and the view needs no reset. The comparison has to run before macros_ is replaced.
  const bool sameRows = diff.inserted.empty() && diff.removed.empty() && diff.moved.empty() &&
                        macros.size() == macros_.size() &&
                        std::equal(macros.begin(), macros.end(), macros_.begin(),
                                   [](const Macro& next, const Macro& shown) { return next.name == shown.name; });
  if (!sameRows) return setMacros(std::move(macros), registry_);
  macros_ = std::move(macros);
  for (int row = 0; row < rowCount(); ++row) {
    const Uuid& id = macros_[rows_[static_cast<std::size_t>(row)]].id;
    // No roles are named, so the view reads the whole row again: icon, tint and enabled state may
    // all differ.
    if (std::find(diff.changed.begin(), diff.changed.end(), id) != diff.changed.end()) Q_EMIT dataChanged(index(row), index(row));
  }
}

// The running state isn't stored here; data() asks isRunning_ each time, so its answer must
// already be up to date when this is called.
void QuickRunModel::runsChanged(const std::set<Uuid>& macros) {
  for (int row = 0; row < rowCount(); ++row) {
    if (macros.contains(macros_[rows_[static_cast<std::size_t>(row)]].id)) {
      Q_EMIT dataChanged(index(row), index(row), {RunningRole});
    }
  }
}

void QuickRunModel::setSelected(int row) {
  if (row == selected_) return;
  const int before = selected_;
  selected_ = row;
  for (const int changed : {before, row}) {
    // Both the old and the new row are redrawn, but either may lie outside the list, and no index
    // may be announced for it.
    if (changed >= 0 && changed < rowCount()) Q_EMIT dataChanged(index(changed), index(changed), {SelectedRole});
  }
}

// With five rows, row 4 stays at 4; with none, the inner maximum keeps the result at 0 instead of
// -1.
void QuickRunModel::selectNext() { setSelected(std::min(selected_ + 1, std::max(rowCount() - 1, 0))); }

void QuickRunModel::selectPrevious() { setSelected(std::max(selected_ - 1, 0)); }

std::optional<Uuid> QuickRunModel::selectedMacro() const {
  if (selected_ < 0 || selected_ >= rowCount()) return std::nullopt;
  return macros_[rows_[static_cast<std::size_t>(selected_)]].id;
}

QString QuickRunModel::emptyMessage() const {
  // Tested first, so an empty macro list isn't blamed on the query.
  if (macros_.empty()) return QStringLiteral("No macros yet.");
  return QStringLiteral("No macro matches \u201C") + query_ + QStringLiteral("\u201D.");
}

int QuickRunModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows of a flat list have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant QuickRunModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Macro& macro = macros_[rows_[static_cast<std::size_t>(index.row())]];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return macro.name.empty() ? QStringLiteral("Untitled") : QString::fromStdString(macro.name);
    case IdRole:
      return QString::fromStdString(macro.id.string());
    case IconRole:
      return QString::fromStdString(Theme::style(macro, registry_).icon);
    case TintRole:
      // A disabled macro loses its colour but keeps its icon.
      return static_cast<int>(macro.isEnabled ? Theme::style(macro, registry_).tint : Theme::ThemeColor::gray);
    case EnabledRole:
      return macro.isEnabled;
    case RunningRole:
      return isRunning_(macro.id);
    case SelectedRole:
      return index.row() == selected_;
    default:
      return {};
  }
}

}  // namespace brindlet
