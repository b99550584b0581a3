#pragma once
// One global on the variables page: the reference to paste into a macro, the value's text to
// retype (Return stores it; leaving the field stores nothing), its kind, and a button that
// removes it at once. A long value shows its beginning until the field takes the focus, which
// puts the whole text in for editing; Return on the beginning alone stores nothing.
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
  // The characters of a value shown before its field takes the focus.
  static constexpr std::size_t previewCharacters = 200;

  std::function<void(const std::string& name, const std::string& draft)> commit{};
  std::function<void(const std::string& name)> remove{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void drawTrash();

  std::string name_;
  std::string whole_;  // the value's text
  bool cut_ = false;   // the field shows only the beginning of whole_
  QLineEdit* field_;
  QLabel* kind_;
  QToolButton* trash_;
};

}  // namespace brindlet
