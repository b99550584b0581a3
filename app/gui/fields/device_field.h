#pragma once
// A device setting: a menu of the names present now (asked when it opens), "any", the stored
// name when it is none of them, and "Other…", which shows a field for typing a name or part of
// one until Return.
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/param_kind.h"
#include "core/binding.h"

namespace brindlet {

class ValueMenu;

class DeviceField final : public QWidget {
 public:
  DeviceField(Binding<QString> name, DeviceKind kind, std::string placeholder,
              std::function<std::vector<std::string>(DeviceKind)> names, QWidget* parent = nullptr);

  void refresh();

  ValueMenu* menu() const { return menu_; }
  QLineEdit* typingField() const { return typing_; }

 private:
  Binding<QString> name_;
  DeviceKind kind_;
  std::string placeholder_;
  std::function<std::vector<std::string>(DeviceKind)> names_;
  ValueMenu* menu_ = nullptr;
  QLineEdit* typing_ = nullptr;
};

}  // namespace brindlet
