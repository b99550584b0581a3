#pragma once
// One box of the review's outline ("WHEN", "ONLY IF", "DO"): its title in its tint, the text of
// an empty box, and its rows, on a faint tile of the tint.
#include <QWidget>

#include <functional>

#include "core/main_window/review_content.h"

namespace brindlet {

class ReviewSection final : public QWidget {
 public:
  ReviewSection(const Review::Section& section, const std::function<void(const Uuid&, bool)>& ticked,
                QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Theme::ThemeColor tint_;
};

}  // namespace brindlet
