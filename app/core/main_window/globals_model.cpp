/*
 * Presents the store's globals as a flat, sorted Qt list. The model holds its own copy, the names
 * in order beside the values by name, and answers the view from that copy. Edits go to the store
 * alone; its `valuesChanged` signal then runs `follow`, which brings the copy to the store's state
 * in announced steps. `names_` has to stay sorted and hold the same names as `shown_`.
 */
#include "core/main_window/globals_model.h"

#include <algorithm>

#include "core/application/app_model.h"
#include "core/main_window/globals_rules.h"

namespace brindlet {

GlobalsModel::GlobalsModel(AppModel& app, QObject* parent) : QAbstractListModel(parent), app_(app) {
  shown_ = app_.globals().values();
  names_ = GlobalsRules::sortedNames(shown_);
  connect(&app_.globals(), &GlobalVariables::valuesChanged, this, &GlobalsModel::follow);
}

Value GlobalsModel::value(const std::string& name) const {
  const auto found = shown_.find(name);
  return found != shown_.end() ? found->second : Value();
}

// The binary search lands on the first name not below the one asked for, so equality is tested
// too: with "a" and "c" held, "b" lands on "c" and has no row.
std::optional<int> GlobalsModel::row(const std::string& name) const {
  const auto found = std::lower_bound(names_.begin(), names_.end(), name);
  if (found == names_.end() || *found != name) return std::nullopt;
  return static_cast<int>(found - names_.begin());
}

bool GlobalsModel::canAdd(const std::string& name) const { return GlobalsRules::canAdd(name, app_.globals().values()); }

bool GlobalsModel::add(const std::string& name, const std::string& valueText) {
  if (!canAdd(name)) return false;
  app_.globals().set(name, Value::inferred(valueText));
  return true;
}

void GlobalsModel::commit(const std::string& name, const std::string& draft) {
  // Kind counts as well as value: the draft "42" stores nothing over the number 42, but replaces
  // the text "42".
  if (auto changed = GlobalsRules::committed(draft, value(name))) app_.globals().set(name, std::move(*changed));
}

void GlobalsModel::remove(const std::string& name) { app_.globals().remove(name); }

void GlobalsModel::follow() {
  const Value::Dict& globals = app_.globals().values();
  const std::vector<std::string> next = GlobalsRules::sortedNames(globals);
  // Both lists are sorted: walk them together.
  std::size_t at = 0;
  // From a, c to b, c: a sorts before b and is removed, b is inserted at row 0, then c is only
  // compared with its new value.
  for (const std::string& name : next) {
    while (at < names_.size() && names_[at] < name) {
      const int row = static_cast<int>(at);
      beginRemoveRows({}, row, row);
      // The key is read from `names_`, so this comes before the name's own erasure.
      shown_.erase(names_[at]);
      names_.erase(names_.begin() + row);
      endRemoveRows();
    }
    const int row = static_cast<int>(at);
    if (at < names_.size() && names_[at] == name) {
      const Value& now = globals.find(name)->second;
      Value& before = shown_.find(name)->second;
      // The tooltip shows the value's kind, so a change of kind redraws the row even when the two
      // values compare equal.
      if (!(before == now) || before.kind() != now.kind()) {
        before = now;
        Q_EMIT dataChanged(index(row), index(row));
      }
    } else {
      beginInsertRows({}, row, row);
      names_.insert(names_.begin() + row, name);
      shown_[name] = globals.find(name)->second;
      endInsertRows();
    }
    ++at;
  }
  // Whatever is left sorts after the last wanted name and goes as one range, whose end Qt takes as
  // inclusive.
  if (at < names_.size()) {
    beginRemoveRows({}, static_cast<int>(at), static_cast<int>(names_.size()) - 1);
    for (std::size_t gone = at; gone < names_.size(); ++gone) shown_.erase(names_[gone]);
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(at), names_.end());
    endRemoveRows();
  }
}

int GlobalsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant GlobalsModel::data(const QModelIndex& index, int role) const {
  // `name` doesn't check its row, so a row past the end has to stop here.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::string& global = name(index.row());
  if (role == Qt::DisplayRole) return QString::fromStdString(global);
  if (role == Qt::ToolTipRole) return QString::fromStdString(value(global).typeName());
  return {};
}

}  // namespace brindlet
