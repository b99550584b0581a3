#pragma once
// The searchable, grouped list of everything that can be added to a macro, and the dashed
// "add" button that opens it in a popup, made afresh at each opening. Picking closes the popup
// before the caller hears of it.
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/kit/picker_items.h"

class QLabel;
class QLineEdit;
class QListView;

namespace brindlet {

class ItemPickerModel;

class ItemPicker final : public QWidget {
 public:
  ItemPicker(std::vector<PickerItem> items, std::function<void(const std::string& id)> onPick,
             QWidget* parent = nullptr);

  // Lists these items in place of the earlier ones; what the person typed stays.
  void setItems(std::vector<PickerItem> items);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pick(const std::string& id);
  void showMatches();

  ItemPickerModel* model_;
  QLineEdit* search_;
  QListView* list_;
  QLabel* nothing_;
  std::function<void(const std::string&)> onPick_;
};

class AddButton final : public QToolButton {
  Q_OBJECT

 public:
  // What the picker lists, asked each time it opens, so that it shows the catalogue as it is then.
  using Items = std::function<std::vector<PickerItem>()>;

  AddButton(const std::string& title, Items items, std::function<void(const std::string& id)> onPick,
            QWidget* parent = nullptr);
  // The open popup, while it shows.
  QWidget* popup() const { return popup_; }
  // The items may have changed: an open picker lists them as they are now.
  void itemsChanged();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void open();

  Items items_;
  std::function<void(const std::string&)> onPick_;
  QPointer<QWidget> popup_;
  QPointer<ItemPicker> picker_;
};

}  // namespace brindlet
