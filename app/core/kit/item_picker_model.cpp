#include "core/kit/item_picker_model.h"

namespace brindlet {

ItemPickerModel::ItemPickerModel(std::vector<PickerItem> items, QObject* parent)
    : QAbstractListModel(parent), items_(std::move(items)) {
  refill();
}

void ItemPickerModel::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  beginResetModel();
  refill();
  endResetModel();
}

void ItemPickerModel::setItems(std::vector<PickerItem> items) {
  beginResetModel();
  items_ = std::move(items);
  refill();
  endResetModel();
}

void ItemPickerModel::refill() {
  const std::vector<const PickerItem*> shown = PickerItems::filtered(items_, query_.toStdString());
  matches_ = shown.size();
  first_ = shown.empty() ? std::nullopt : std::optional<std::string>(shown.front()->id);
  rows_.clear();
  rows_.reserve(shown.size() + 16);
  for (const std::string& heading : PickerItems::categories(shown)) {
    if (!heading.empty()) rows_.push_back({nullptr, heading});
    for (const PickerItem* item : shown) {
      if (item->category == heading) rows_.push_back({item, {}});
    }
  }
}

std::optional<std::string> ItemPickerModel::firstMatch() const { return first_; }

QModelIndex ItemPickerModel::firstMatchRow() const {
  if (!first_) return {};
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].item != nullptr && rows_[row].item->id == *first_) return index(static_cast<int>(row));
  }
  return {};
}

int ItemPickerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ItemPickerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == HeadingRole) return row.item == nullptr;
  if (row.item == nullptr) {
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return QString::fromStdString(row.heading);
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(row.item->name);
    case Qt::AccessibleDescriptionRole:
    case SummaryRole:
      return QString::fromStdString(row.item->summary);
    case IdRole:
      return QString::fromStdString(row.item->id);
    case IconRole:
      return QString::fromStdString(row.item->icon);
    case TintRole:
      return static_cast<int>(row.item->tint);
    default:
      return {};
  }
}

Qt::ItemFlags ItemPickerModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // A heading is neither picked nor stepped onto with the arrow keys.
  if (rows_[static_cast<std::size_t>(index.row())].item == nullptr) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QHash<int, QByteArray> ItemPickerModel::roleNames() const {
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert({{IdRole, "id"}, {SummaryRole, "summary"}, {IconRole, "icon"}, {TintRole, "tint"}, {HeadingRole, "heading"}});
  return names;
}

}  // namespace brindlet
