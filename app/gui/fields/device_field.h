#pragma once
// A device setting: a menu of the names present now, "any", the stored name when it is none of
// them, and "Other…", which shows a field for typing a name or part of one until Return. The
// names are asked for each time the menu opens, which shows the last ones it had meanwhile and
// takes the new ones in when they come.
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
  Q_OBJECT

 public:
  using Lookup = std::function<void(DeviceKind, std::function<void(std::vector<std::string>)>)>;

  DeviceField(Binding<QString> name, DeviceKind kind, std::string placeholder, Lookup names,
              QWidget* parent = nullptr);

  void refresh();

  ValueMenu* menu() const { return menu_; }
  QLineEdit* typingField() const { return typing_; }

 private:
  void askForNames();

  Binding<QString> name_;
  DeviceKind kind_;
  std::string placeholder_;
  Lookup names_;
  std::vector<std::string> present_;
  ValueMenu* menu_ = nullptr;
  QLineEdit* typing_ = nullptr;
};

}  // namespace brindlet
