#pragma once
// The review's outline in its scroll area: a box per section and the rows in it. A large offer
// gets its rows a block at a time, as they come within reach of what is shown (FillInReach).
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

 private:
  // Builds the next block of rows, across sections when one ends within it.
  void addBlock();

  const std::vector<Review::Section>& sections_;
  std::vector<ReviewSection*> boxes_;
  std::size_t section_ = 0;  // where the next block starts
  std::size_t line_ = 0;
};

}  // namespace brindlet
