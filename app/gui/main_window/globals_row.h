#pragma once
// One global on the variables page: the reference to paste into a macro, the value's text to
// retype (Return stores it; leaving the field stores nothing), its kind, and a button that
// removes it at once.
#include <QWidget>

#include <functional>
#include <string>

#include "model/value.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace brindlet {

class GlobalRow final : public QWidget {
 public:
  GlobalRow(const std::string& name, const Value& value, QWidget* parent = nullptr);

  const std::string& name() const { return name_; }
  // A new value replaces the field's text, typing not yet stored too.
  void setValue(const Value& value);

  std::function<void(const std::string& name, const std::string& draft)> commit{};
  std::function<void(const std::string& name)> remove{};

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void drawTrash();

  std::string name_;
  QLineEdit* field_;
  QLabel* kind_;
  QToolButton* trash_;
};

}  // namespace brindlet
