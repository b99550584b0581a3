#pragma once
// One row of the review's outline: its number, picture, title with marks, "Was:" line, summary
// or code, warnings, and the tick box of a step that runs code. Everything it shows from the
// offer is plain text.
#include <QWidget>

#include <functional>

#include "core/main_window/review_content.h"

class QCheckBox;

namespace brindlet {

class ReviewLine final : public QWidget {
  Q_OBJECT

 public:
  // `ticked` hears the step's id and whether its box is now ticked.
  ReviewLine(const Review::Line& line, std::function<void(const Uuid&, bool)> ticked, QWidget* parent = nullptr);
  // The tick box, on a step that runs code.
  QCheckBox* tick() const { return tick_; }

 private:
  QCheckBox* tick_ = nullptr;
};

}  // namespace brindlet
