#pragma once
// How often a widget is drawn, and where: the paint events it gets from the moment this is made.
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace brindlet::testing {

class PaintCount final : public QObject {
 public:
  explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
      painted += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
};

}  // namespace brindlet::testing
