/*
 * Slides macro rows from where they were drawn to their new places. move() notes the drawn tops,
 * runs the change at once and keeps each row's difference; the animation then runs from 1 to 0,
 * and show() gives the delegate that share of it.
 */
#include "gui/main_window/sidebar_row_slides.h"

#include <QVariantAnimation>

#include <cmath>

#include "core/main_window/sidebar_model.h"
#include "gui/kit/reordering.h"
#include "gui/main_window/sidebar_list.h"
#include "gui/main_window/sidebar_row_delegate.h"
#include "gui/theme/appearance.h"

namespace brindlet {

SidebarRowSlides::SidebarRowSlides(SidebarList& list, const SidebarModel& model, SidebarRowDelegate& delegate)
    : QObject(&list), list_(list), model_(model), delegate_(delegate), slide_(new QVariantAnimation(this)) {
  slide_->setObjectName(QStringLiteral("liveMove"));
  slide_->setStartValue(1.0);
  slide_->setEndValue(0.0);
  Reordering::ease(*slide_);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& left) { show(left.toDouble()); });
}

std::map<Uuid, int> SidebarRowSlides::places() const {
  std::map<Uuid, int> tops;
  for (QModelIndex row = model_.index(0, 0); row.isValid(); row = list_.indexBelow(row)) {
    if (const Macro* macro = model_.macro(row)) tops[macro->id] = list_.visualRect(row).top();
  }
  return tops;
}

void SidebarRowSlides::move(const std::function<void()>& move) {
  if (Theme::reduceMotion() || !list_.isVisible()) {
    slide_->stop();
    show(0);
    return move();
  }
  // Where each row is drawn now: a row still sliding goes on from there.
  std::map<Uuid, int> drawn = places();
  for (const auto& [macro, shift] : delegate_.shifts()) {
    if (drawn.contains(macro)) drawn[macro] += shift;
  }
  move();
  shifts_.clear();
  // A row drawn at 110 whose new top is 68 starts with a shift of 42 and has 21 left at 0.5. A
  // macro new to the list has no earlier place and appears directly.
  for (const auto& [macro, top] : places()) {
    const auto was = drawn.find(macro);
    if (was != drawn.end() && was->second != top) shifts_[macro] = was->second - top;
  }
  slide_->stop();
  show(1);
  if (!shifts_.empty()) slide_->start();
}

void SidebarRowSlides::show(double left) {
  std::map<Uuid, int> drawn;
  if (left > 0) {
    // Scales from the full shift each time, so rounding does not add up over the frames.
    for (const auto& [macro, shift] : shifts_) drawn[macro] = static_cast<int>(std::lround(shift * left));
  }
  delegate_.setShifts(std::move(drawn));
  list_.viewport()->update();
}

}  // namespace brindlet
