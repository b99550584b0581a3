#pragma once
// The review's outline in its scroll area: a box per section and the rows in it. A large offer
// gets its rows a block at a time, on later turns of the event loop and only while the end of
// what is built is within a few screens of what is shown, so the window keeps answering while
// it is shown; scrolling towards the end brings the rest.
#include <QScrollArea>

#include <cstddef>
#include <functional>
#include <vector>

#include "core/main_window/review_content.h"

namespace brindlet {

class ReviewSection;

class ReviewOutline final : public QScrollArea {
 public:
  // `sections` outlive the outline; `ticked` hears each row's tick.
  ReviewOutline(const std::vector<Review::Section>& sections, std::function<void(const Uuid&, bool)> ticked,
                QWidget* parent = nullptr);

  // Whether every row is built.
  bool isComplete() const { return section_ >= sections_.size(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Builds the next block of rows, across sections when one ends within it.
  void addBlock();
  // Builds blocks on later turns while the built end is within reach of the shown part.
  void fillSoon();
  void fill();
  bool endIsInReach() const;

  const std::vector<Review::Section>& sections_;
  std::vector<ReviewSection*> boxes_;
  std::size_t section_ = 0;  // where the next block starts
  std::size_t line_ = 0;
  bool fillDue_ = false;
};

}  // namespace brindlet
