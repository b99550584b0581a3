#pragma once
// A keyboard shortcut: the record button listens to the next key press anywhere in the
// application (the press goes nowhere else) and stores it as {"keyCode", "modifiers",
// "display"}; Escape cancels; the clear button stores the null value.
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "core/binding.h"
#include "model/value.h"

namespace brindlet {

class HotkeyField final : public QWidget {
  Q_OBJECT

 public:
  explicit HotkeyField(Binding<Value> value, QWidget* parent = nullptr);
  ~HotkeyField() override;

  void refresh();
  void start();
  void stop();  // harmless when not recording

  bool recording() const { return recording_; }
  QPushButton* recordButton() const { return record_; }
  QToolButton* clearButton() const { return clear_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Binding<Value> value_;
  bool recording_ = false;
  QPushButton* record_ = nullptr;
  QToolButton* clear_ = nullptr;
};

}  // namespace brindlet
