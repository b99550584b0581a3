#pragma once
// One box of the review's outline ("WHEN", "ONLY IF", "DO"): its title in its tint, the text of
// an empty box, and its rows, on a faint tile of the tint. The rows come in blocks, added in
// order by the outline: each block lays out on its own, so adding one leaves the others' sizes
// as they were measured.
#include <QWidget>

#include <cstddef>
#include <functional>

#include "core/main_window/review_content.h"

class QVBoxLayout;

namespace brindlet {

class ReviewSection final : public QWidget {
 public:
  // `section` outlives the box; `ticked` hears each tick of its rows.
  ReviewSection(const Review::Section& section, std::function<void(const Uuid&, bool)> ticked,
                QWidget* parent = nullptr);

  // Adds the section's lines [from, to) below those added before.
  void addLines(std::size_t from, std::size_t to);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Review::Section& section_;
  std::function<void(const Uuid&, bool)> ticked_;
  QVBoxLayout* column_ = nullptr;
};

}  // namespace brindlet
