#pragma once
// The macro list as an item model, one row per macro in the application object's order, kept
// in step through its change feed: the rows are brought to the new order by id with the keyed
// rows' removals, moves and insertions (core/keyed_rows.h) and a changed macro's row is updated
// in place, so a view never rebuilds the rows that stayed.
#include <QAbstractListModel>
#include <QPointer>

#include <string>
#include <vector>

#include "core/application/app_model.h"

namespace brindlet {

class MacroListModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { idRole = Qt::UserRole + 1, folderRole, isEnabledRole };

  explicit MacroListModel(AppModel& model, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  // The name (display), the id's text, the folder and whether the macro is switched on.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;
  // The row of the macro; -1 when it isn't in the list.
  int row(const Uuid& macroID) const;

 private:
  class Steps;

  void apply(const MacroListDiff& diff);

  QPointer<AppModel> model_;
  std::vector<Macro> rows_;
  std::vector<std::string> keys_;  // the rows' ids as text
};

}  // namespace brindlet
