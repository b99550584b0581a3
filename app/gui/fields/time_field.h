#pragma once
// A time of day: hours and minutes in a picker, stored as "HH:MM". A stored text that is no
// time shows 09:00 and stays as it is until the person changes the picker.
#include <QTimeEdit>

#include "core/binding.h"

namespace brindlet {

class TimeField final : public QTimeEdit {
  Q_OBJECT

 public:
  explicit TimeField(Binding<QString> text, QWidget* parent = nullptr);
  void refresh();

 private:
  Binding<QString> text_;
  bool showing_ = false;
};

}  // namespace brindlet
