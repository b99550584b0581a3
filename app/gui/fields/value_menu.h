#pragma once
// The pull-down menu of the known-value and device fields: its items are made when it opens
// (so the devices present are asked then, never while drawing), a chosen item shows a check
// mark, and picking an item hands back its value (nothing for "Other…").
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/fields/known_value_menus.h"

namespace brindlet {

class ValueMenu final : public QToolButton {
 public:
  ValueMenu(std::function<std::vector<KnownValueMenus::Item>()> items,
            std::function<void(const std::optional<std::string>&)> picked, QWidget* parent = nullptr);

  QMenu* menu() const { return menu_; }
  // Opens the menu without waiting.
  void open();
  // Makes the items again, as opening the menu does; an open menu shows them at once.
  void fill();

 private:

  std::function<std::vector<KnownValueMenus::Item>()> items_;
  std::function<void(const std::optional<std::string>&)> picked_;
  QMenu* menu_ = nullptr;
};

}  // namespace brindlet
