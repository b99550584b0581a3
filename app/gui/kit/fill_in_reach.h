#pragma once
// Builds a long column a block at a time, so a window over it keeps answering while it opens:
// each block on a later turn of the event loop, and only while the end of what is built is
// within a few screens of what the scroll area around the column shows; scrolling towards the
// end brings the rest. A hidden column is measured once it shows.
#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

namespace brindlet {

class FillInReach final : public QObject {
 public:
  struct Column {
    std::function<bool()> complete;  // whether every block is built
    std::function<void()> addBlock;  // builds the next block
    std::function<int()> builtEnd;   // where what is built ends, in the column's own coordinates
  };

  // `column` is the widget the blocks are built in, inside a scroll area now or later.
  FillInReach(QWidget& column, Column parts);

  // Asks for blocks on later turns, while the built end is within reach of the shown part.
  void fillSoon();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fill();
  // The scroll area the column is shown in, found and followed the first time it is there.
  QScrollArea* area();
  bool endIsInReach(const QScrollArea& area) const;

  QWidget& column_;
  Column parts_;
  QPointer<QScrollArea> area_;
  bool due_ = false;
};

}  // namespace brindlet
