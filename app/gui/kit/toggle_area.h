#pragma once
// The part of a card's header that holds its picture and names: a click, Space or Return opens or
// closes the card, and to assistive technology it is one button named after what it shows, with
// the value "expanded" or "collapsed". The card owns whether it is open: the area asks through
// `toggle` and shows what `setOpen` says.
#include <QWidget>

#include <functional>

namespace brindlet {

class ToggleArea final : public QWidget {
  Q_OBJECT

 public:
  ToggleArea(std::function<void()> toggle, QWidget* parent);

  // Compares before it changes anything; tells assistive technology when it changed.
  void setOpen(bool open);
  bool isOpen() const { return open_; }
  void ask() { toggle_(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> toggle_;
  bool open_ = false;
};

}  // namespace brindlet
