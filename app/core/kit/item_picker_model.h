#pragma once
// The item picker's list: the entries that match the query, each under its heading, as rows of
// one list (a heading row, then its entries). Changing the query refills it.
#include <QAbstractListModel>

#include <optional>
#include <string>
#include <vector>

#include "core/kit/picker_items.h"

namespace brindlet {

class ItemPickerModel final : public QAbstractListModel {
 public:
  enum Role { IdRole = Qt::UserRole + 1, SummaryRole, IconRole, TintRole, HeadingRole };

  explicit ItemPickerModel(std::vector<PickerItem> items, QObject* parent = nullptr);

  void setQuery(const QString& query);
  // Lists these items in place of the earlier ones, for the same query.
  void setItems(std::vector<PickerItem> items);
  const QString& query() const { return query_; }
  // The id of the first entry listed, the one Return adds; nothing when nothing matches.
  std::optional<std::string> firstMatch() const;
  // Its row; invalid when nothing matches.
  QModelIndex firstMatchRow() const;
  bool nothingMatches() const { return matches_ == 0; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  struct Row {
    const PickerItem* item;  // null for a heading
    std::string heading;
  };
  void refill();

  std::vector<PickerItem> items_;
  QString query_;
  std::vector<Row> rows_;
  std::optional<std::size_t> first_;  // the first entry's row
  std::size_t matches_ = 0;
};

}  // namespace brindlet
