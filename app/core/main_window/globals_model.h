#pragma once
// The global variables page's list: one row per global, by name in the order of their
// characters, following the application object's `globalsChanged` by name (rows inserted,
// removed, and changed in place when a value changes). Adding, committing a typed value and
// removing go to the application object; what they change shows once the store reports back.
#include <QAbstractListModel>

#include <optional>
#include <string>
#include <vector>

#include "model/value.h"

namespace brindlet {

class AppModel;

class GlobalsModel final : public QAbstractListModel {
 public:
  explicit GlobalsModel(AppModel& app, QObject* parent = nullptr);

  const std::string& name(int row) const { return names_[static_cast<std::size_t>(row)]; }
  // The global's row; nothing when it has none.
  std::optional<int> row(const std::string& name) const;
  // The global's value now; null when it is gone.
  Value value(const std::string& name) const;

  // Whether the name as typed may be added (the "Add" button's state).
  bool canAdd(const std::string& name) const;
  // Adds the global, its value typed as `valueText`; false (nothing done) when the name may not
  // be added.
  bool add(const std::string& name, const std::string& valueText);
  // The row's Return: stores the typed value unless it gives back the one held.
  void commit(const std::string& name, const std::string& draft);
  void remove(const std::string& name);

  int rowCount(const QModelIndex& parent = {}) const override;
  // Display: the name; ToolTip: the value's kind.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  void follow();

  AppModel& app_;
  std::vector<std::string> names_;
  Value::Dict shown_;
};

}  // namespace brindlet
