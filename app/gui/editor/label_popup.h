#pragma once
// The small popup that names a step for reading ("Call this step"): Rename commits the trimmed
// text (empty clears it), Cancel and Escape close it unchanged.
#include <QFrame>

#include <functional>
#include <string>

class QLineEdit;

namespace brindlet {

class LabelPopup final : public QFrame {
 public:
  LabelPopup(const std::string& label, const std::string& actionName, std::function<void(const std::string&)> commit,
             QWidget* parent);
  QLineEdit* field() const { return field_; }

 private:
  void commit();

  QLineEdit* field_;
  std::function<void(const std::string&)> commit_;
};

}  // namespace brindlet
