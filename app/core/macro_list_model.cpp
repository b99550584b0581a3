/*
 * Keeps its own copy of the macros in rows_, with their ids as text at the same positions in
 * keys_, and answers views from these copies alone. When the list changes, apply has the keyed
 * rows reconcile the old ids with the new, and Steps carries out each removal, move and insertion
 * between Qt's begin and end calls. Changed contents are copied last, once positions match the
 * application's list.
 */
#include "core/macro_list_model.h"

#include <algorithm>
#include <map>

#include "core/keyed_rows.h"

namespace brindlet {

namespace {

std::vector<std::string> macroKeys(const std::vector<Macro>& macros) {
  std::vector<std::string> keys;
  keys.reserve(macros.size());
  for (const Macro& macro : macros) keys.push_back(macro.id.string());
  return keys;
}

}  // namespace

// Announces each step of bringing the rows to the new list; an inserted row takes its macro
// from there.
class MacroListModel::Steps final : public KeyedRows::Steps {
 public:
  Steps(MacroListModel& list, const std::vector<Macro>& next) : list_(list) {
    // Holds pointers into `next`, so that list must stay unchanged for as long as the steps run.
    for (const Macro& macro : next) byKey_.emplace(macro.id.string(), &macro);
  }

  // `last` is included in the range, as Qt counts it, so the erase calls add one to reach their
  // open end.
  void remove(std::vector<std::string>& keys, std::size_t first, std::size_t last) override {
    list_.beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    list_.rows_.erase(list_.rows_.begin() + static_cast<std::ptrdiff_t>(first),
                      list_.rows_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    list_.endRemoveRows();
  }

  // Works only towards the top: the rotations need `to` to be no greater than `from`. With A B C
  // D, from 3 and to 1, D is taken out and B and C shift down, giving A D B C.
  void move(std::vector<std::string>& keys, std::size_t from, std::size_t to) override {
    list_.beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(to));
    std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(to), keys.begin() + static_cast<std::ptrdiff_t>(from),
                keys.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    std::rotate(list_.rows_.begin() + static_cast<std::ptrdiff_t>(to), list_.rows_.begin() + static_cast<std::ptrdiff_t>(from),
                list_.rows_.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    list_.endMoveRows();
  }

  // `added` must not be empty, or the last row announced would come before the first. Two keys
  // added at 4 announce rows 4 to 5.
  void insert(std::vector<std::string>& keys, std::size_t at, const std::vector<std::string>& added) override {
    list_.beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + added.size() - 1));
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    std::vector<Macro> macros;
    for (const std::string& key : added) macros.push_back(*byKey_.at(key));
    list_.rows_.insert(list_.rows_.begin() + static_cast<std::ptrdiff_t>(at), macros.begin(), macros.end());
    list_.endInsertRows();
  }

 private:
  MacroListModel& list_;
  std::map<std::string, const Macro*> byKey_;
};

MacroListModel::MacroListModel(AppModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(&model), rows_(model.macros()), keys_(macroKeys(rows_)) {
  connect(&model, &AppModel::macroListChanged, this, &MacroListModel::apply);
}

int MacroListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MacroListModel::data(const QModelIndex& index, int role) const {
  // Refuses an index that is out of range, has a parent or belongs to another model, so the row
  // below can be used unchecked.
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
  const auto found = std::find(keys_.begin(), keys_.end(), macroID.string());
  return found == keys_.end() ? -1 : static_cast<int>(found - keys_.begin());
}

// The rows brought to the new order, then the changed rows' contents.
void MacroListModel::apply(const MacroListDiff& diff) {
  if (!model_) return;
  const std::vector<Macro>& next = model_->macros();
  Steps steps(*this, next);
  // Must come before the loop: afterwards keys_ is in the order of `next`, so one position serves
  // both lists.
  KeyedRows::reconcile(keys_, macroKeys(next), steps);
  for (const Uuid& id : diff.changed) {
    const int at = row(id);
    // A macro reported as changed may no longer be in the list.
    if (at < 0) continue;
    rows_[static_cast<std::size_t>(at)] = next[static_cast<std::size_t>(at)];
    const QModelIndex changed = index(at);
    Q_EMIT dataChanged(changed, changed);
  }
}

}  // namespace brindlet
