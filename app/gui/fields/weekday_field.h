#pragma once
// Weekdays: seven round toggles, Monday first, over a list of weekday numbers (1 Sunday to 7
// Saturday).
#include <QAbstractButton>
#include <QWidget>

#include <array>

#include "core/binding.h"
#include "model/value.h"

namespace brindlet {

class WeekdayField final : public QWidget {
  Q_OBJECT

 public:
  explicit WeekdayField(Binding<Value> value, QWidget* parent = nullptr);
  void refresh();

  // The toggles in the order shown.
  const std::array<QAbstractButton*, 7>& toggles() const { return toggles_; }

 private:
  Binding<Value> value_;
  std::array<QAbstractButton*, 7> toggles_{};
};

}  // namespace brindlet
