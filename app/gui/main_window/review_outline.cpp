/*
 * Fills a scroll area with a box for each section and gives the boxes their rows in blocks. The
 * constructor makes the boxes and the first block, then hands FillInReach the callbacks to add
 * more, to ask whether all is built and to learn where the built part ends. section_ and line_
 * together mark the next row to build.
 */
#include "gui/main_window/review_outline.h"

#include <QVBoxLayout>

#include <algorithm>

#include "gui/kit/fill_in_reach.h"
#include "gui/kit/layouts.h"
#include "gui/kit/text_font.h"
#include "gui/main_window/review_section.h"
#include "gui/theme/review_metrics.h"

namespace brindlet {

namespace {

namespace Metrics = Theme::ReviewMetrics;

// The rows built on one turn of the event loop.
constexpr std::size_t linesPerBlock = 40;

}  // namespace

ReviewOutline::ReviewOutline(const std::vector<Review::Section>& sections,
                             std::function<void(const Uuid&, bool)> ticked, QWidget* parent)
    : QScrollArea(parent), sections_(sections) {
  setObjectName(QStringLiteral("outlineScroll"));
  auto* outline = new QWidget;
  outline->setObjectName(QStringLiteral("outline"));
  auto* column = Kit::column(outline, Metrics::sectionSpacing);
  for (const Review::Section& section : sections_) {
    boxes_.push_back(new ReviewSection(section, ticked, outline));
    column->addWidget(boxes_.back());
  }
  column->addStretch(1);
  // Comes before the least height is worked out, so the size hint read there already counts the
  // first rows.
  addBlock();
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWidget(outline);
  setMaximumHeight(Metrics::outlineMaxHeight);
  // As tall as what it holds (up to its greatest height), in the text's size.
  Kit::followFont(*this, QStringLiteral("leastHeight"), [this, outline] {
    setMinimumHeight(std::min(outline->sizeHint().height(), Metrics::outlineMaxHeight));
  });
  auto* filling = new FillInReach(*outline, {.complete = [this] { return isComplete(); },
                                             .addBlock = [this] { addBlock(); },
                                             .builtEnd = [outline] { return outline->height(); }});
  filling->fillSoon();
}

void ReviewOutline::addBlock() {
  std::size_t room = linesPerBlock;
  while (room > 0 && !isComplete()) {
    const std::size_t count = sections_[section_].lines.size();
    const std::size_t end = std::min(count, line_ + room);
    // An empty section gets no block and uses up no room; the step below just moves past it.
    if (end > line_) boxes_[section_]->addLines(line_, end);
    room -= end - line_;
    line_ = end;
    if (line_ == count) {
      ++section_;
      line_ = 0;
    }
  }
}

}  // namespace brindlet
