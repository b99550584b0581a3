/*
 * Keeps a combo box in step with a bound text. `refresh` rebuilds the rows when the entries differ
 * from `listed_`, then selects the row of the stored value. A pick writes back through the
 * binding; it is taken from `activated`, which setCurrentIndex doesn't send, so a refresh never
 * writes.
 */
#include "gui/fields/option_picker.h"

#include <QStandardItemModel>

namespace brindlet {

namespace {

constexpr int valueRole = Qt::UserRole;
constexpr int headingRole = Qt::UserRole + 1;

}  // namespace

OptionPicker::OptionPicker(Binding<QString> value, std::function<void(const QString&)> picked, QWidget* parent)
    : QComboBox(parent), value_(std::move(value)), picked_(std::move(picked)) {
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString chosen = itemData(index, valueRole).toString();
    value_.set(chosen);
    if (picked_) picked_(chosen);
  });
}

void OptionPicker::refresh(const std::vector<Entry>& entries) {
  std::vector<std::tuple<QString, QString, qint64, bool>> listed;
  for (const Entry& entry : entries) {
    // QIcon has no equality, so its cache key is compared: an icon drawn anew counts as a change
    // even when it looks the same.
    listed.emplace_back(entry.label, entry.heading ? QString() : entry.value, entry.icon.cacheKey(), entry.dividerBefore);
  }
  if (listed != listed_) {
    listed_ = std::move(listed);
    clear();
    auto* rows = static_cast<QStandardItemModel*>(model());
    for (const Entry& entry : entries) {
      if (entry.dividerBefore && count() > 0) insertSeparator(count());
      addItem(entry.icon, entry.label);
      // Separators take rows too: entries A and B with a divider before B land in rows 0 and 2.
      const int row = count() - 1;
      if (entry.heading) {
        QStandardItem* item = rows->item(row);
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        setItemData(row, true, headingRole);
      } else {
        setItemData(row, entry.value, valueRole);
      }
    }
  }
  const QString stored = value_.get();
  int selected = -1;
  for (int row = 0; row < count(); ++row) {
    // A separator has no value, and read as text that would equal an empty stored value; isValid
    // keeps it from being selected.
    if (!itemData(row, headingRole).toBool() && itemData(row, valueRole).isValid() &&
        itemData(row, valueRole).toString() == stored) {
      selected = row;
      break;
    }
  }
  // The first item added to an empty combo box becomes current, so -1 has to be set when nothing
  // matches.
  if (currentIndex() != selected) setCurrentIndex(selected);
}

}  // namespace brindlet
