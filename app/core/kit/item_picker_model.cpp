/*
 * Presents the sections from `PickerItems::listed` to Qt views as flat rows. Entry rows point into
 * `items_`, so `refill` has to run after each change to that vector, before anything reads the
 * rows. Both setters do this between the begin and end of a model reset, which makes views drop
 * their old indexes.
 */
#include "core/kit/item_picker_model.h"

namespace brindlet {

ItemPickerModel::ItemPickerModel(std::vector<PickerItem> items, QObject* parent)
    : QAbstractListModel(parent), items_(std::move(items)) {
  refill();
}

void ItemPickerModel::setQuery(const QString& query) {
  // An unchanged query skips the reset, which would cost a view its selection.
  if (query == query_) return;
  query_ = query;
  beginResetModel();
  refill();
  endResetModel();
}

void ItemPickerModel::setItems(std::vector<PickerItem> items) {
  // The reset has to begin before the items are replaced, because the current rows still point at
  // the old ones.
  beginResetModel();
  items_ = std::move(items);
  refill();
  endResetModel();
}

// Rebuilds the rows, the first entry's row and the match count together. Two entries under one
// heading and one under another make five rows, with headings at 0 and 3, `first_` at 1 and
// `matches_` at 3. A section with an empty heading adds no heading row.
void ItemPickerModel::refill() {
  matches_ = 0;
  first_.reset();
  rows_.clear();
  for (PickerItems::Section& section : PickerItems::listed(items_, query_.toStdString())) {
    if (!section.heading.empty()) rows_.push_back({nullptr, std::move(section.heading)});
    for (const PickerItem* item : section.items) {
      if (!first_) first_ = rows_.size();
      rows_.push_back({item, {}});
    }
    matches_ += section.items.size();
  }
}

std::optional<std::string> ItemPickerModel::firstMatch() const {
  return first_ ? std::optional<std::string>(rows_[*first_].item->id) : std::nullopt;
}

QModelIndex ItemPickerModel::firstMatchRow() const { return first_ ? index(static_cast<int>(*first_)) : QModelIndex(); }

int ItemPickerModel::rowCount(const QModelIndex& parent) const {
  // The list is flat, so a valid parent, being a row itself, has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ItemPickerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  // Answered before the split below, since it is the one role that both headings and entries give
  // a value for.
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
