#pragma once
// A keyboard shortcut: the record button listens to the next key press anywhere in the
// application (the press goes nowhere else) and stores it as {"keyCode", "modifiers",
// "display"}; Escape cancels; the clear button stores the null value. While it records it takes
// the keyboard, so a shortcut the desktop keeps for itself (XFCE's Ctrl+Alt+T) comes here too;
// where the keyboard can't be taken, a sentence under the buttons names the desktop.
#include <QLabel>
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
  // The sentence shown while recording without the keyboard; hidden otherwise.
  QLabel* keptNotice() const { return kept_; }
  QToolButton* clearButton() const { return clear_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Binding<Value> value_;
  bool recording_ = false;
  bool keyboardTaken_ = false;
  QPushButton* record_ = nullptr;
  QLabel* kept_ = nullptr;
  QToolButton* clear_ = nullptr;
};

}  // namespace brindlet
