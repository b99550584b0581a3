#pragma once
// A time of day: hours and minutes shown as "HH:MM" in a spin box, stored as "HH:MM". A click
// that gives it the focus selects the whole time, as Tab does, and what is typed is read as a
// person means it once the typing ends (Return, Tab, a click elsewhere): "1753", "17:53" and
// "5:53 PM" are 17:53, and a text that is no time puts the time back. Up and Down step the hour
// or the minutes, whichever the cursor is in. A stored text that is no time shows 09:00 and
// stays as it is until the person changes the field.
#include <QAbstractSpinBox>
#include <QTime>

#include "core/binding.h"

namespace brindlet {

class TimeField final : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TimeField(Binding<QString> text, QWidget* parent = nullptr);
  void refresh();

  QTime time() const { return time_; }
  // Shows the time and stores it, as the person's own change.
  void setTime(QTime time);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(QTime time, bool stored);
  // The typing has ended: the typed time is taken, or the shown one put back.
  void takeTyped();
  bool cursorInHours() const;

  Binding<QString> text_;
  QTime time_;
  bool typed_ = false;            // the person has typed since the time was last shown
  bool selectOnRelease_ = false;  // the focus came with a press on the text
};

}  // namespace brindlet
