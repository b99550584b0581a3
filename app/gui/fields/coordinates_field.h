#pragma once
// A place as "latitude, longitude": typed, or taken from where the computer is now. A hint
// under the field says when the text is no place or the lookup found nothing.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/binding.h"

namespace brindlet {

class CoordinatesField final : public QWidget {
  Q_OBJECT

 public:
  using Lookup = std::function<void(std::function<void(std::optional<std::string>)>)>;

  CoordinatesField(Binding<QString> text, const QString& placeholder, Lookup findLocation, QWidget* parent = nullptr);
  void refresh();

  QLineEdit* textField() const { return field_; }
  QPushButton* locateButton() const { return locate_; }
  QLabel* hint() const { return hint_; }

 private:
  void locate();
  void showState();

  Binding<QString> text_;
  Lookup findLocation_;
  bool finding_ = false;
  bool failed_ = false;
  QLineEdit* field_ = nullptr;
  QPushButton* locate_ = nullptr;
  QLabel* hint_ = nullptr;
};

}  // namespace brindlet
