#include "core/macro_list_model.h"

#include <algorithm>
#include <set>

namespace brindlet {

MacroListModel::MacroListModel(AppModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(&model), rows_(model.macros()) {
  connect(&model, &AppModel::macroListChanged, this, &MacroListModel::apply);
}

int MacroListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MacroListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Macro& macro = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(macro.name);
    case idRole:
      return QString::fromStdString(macro.id.string());
    case folderRole:
      return QString::fromStdString(macro.folder);
    case isEnabledRole:
      return macro.isEnabled;
    default:
      return {};
  }
}

QHash<int, QByteArray> MacroListModel::roleNames() const {
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert(idRole, "id");
  names.insert(folderRole, "folder");
  names.insert(isEnabledRole, "isEnabled");
  return names;
}

int MacroListModel::row(const Uuid& macroID) const {
  const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Macro& macro) { return macro.id == macroID; });
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// Removals first, then each moved macro put right after the macro before it in the new list
// (which is already where it belongs), then the insertions in ascending places, then the
// changed rows' contents.
void MacroListModel::apply(const MacroListDiff& diff) {
  if (!model_) return;
  const std::vector<Macro>& next = model_->macros();
  for (const Uuid& id : diff.removed) {
    const int at = row(id);
    if (at < 0) continue;
    beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + at);
    endRemoveRows();
  }
  const std::set<Uuid> inserted(diff.inserted.begin(), diff.inserted.end());
  const std::set<Uuid> moved(diff.moved.begin(), diff.moved.end());
  const Macro* previous = nullptr;
  for (const Macro& macro : next) {
    if (inserted.contains(macro.id)) continue;
    if (moved.contains(macro.id)) place(macro.id, previous ? row(previous->id) + 1 : 0);
    previous = &macro;
  }
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (!inserted.contains(next[i].id)) continue;
    const int at = static_cast<int>(i);
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, next[i]);
    endInsertRows();
  }
  for (const Uuid& id : diff.changed) {
    const int at = row(id);
    if (at < 0) continue;
    rows_[static_cast<std::size_t>(at)] = next[static_cast<std::size_t>(at)];
    const QModelIndex changed = index(at);
    Q_EMIT dataChanged(changed, changed);
  }
}

// Moves the macro's row so that it comes before the row now at `destination`.
void MacroListModel::place(const Uuid& macroID, int destination) {
  const int from = row(macroID);
  if (from < 0 || from == destination || from + 1 == destination) return;
  beginMoveRows({}, from, from, {}, destination);
  Macro macro = std::move(rows_[static_cast<std::size_t>(from)]);
  rows_.erase(rows_.begin() + from);
  rows_.insert(rows_.begin() + (destination > from ? destination - 1 : destination), std::move(macro));
  endMoveRows();
}

}  // namespace brindlet
