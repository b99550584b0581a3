#include "gui/main_window/review_outline.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/kit/layouts.h"
#include "gui/main_window/review_section.h"
#include "gui/theme/review_metrics.h"

namespace brindlet {

namespace {

namespace Metrics = Theme::ReviewMetrics;

// The rows built on one turn of the event loop.
constexpr std::size_t linesPerBlock = 40;
// How far below the shown part the rows are built ahead, in heights of the shown part.
constexpr int screensAhead = 3;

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
  addBlock();
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWidget(outline);
  setMaximumHeight(Metrics::outlineMaxHeight);
  setMinimumHeight(std::min(outline->sizeHint().height(), Metrics::outlineMaxHeight));
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillSoon(); });
  fillSoon();
}

void ReviewOutline::addBlock() {
  std::size_t room = linesPerBlock;
  while (room > 0 && !isComplete()) {
    const std::size_t count = sections_[section_].lines.size();
    const std::size_t end = std::min(count, line_ + room);
    if (end > line_) boxes_[section_]->addLines(line_, end);
    room -= end - line_;
    line_ = end;
    if (line_ == count) {
      ++section_;
      line_ = 0;
    }
  }
}

void ReviewOutline::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  fillSoon();
}

void ReviewOutline::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  fillSoon();
}

void ReviewOutline::fillSoon() {
  if (fillDue_ || isComplete()) return;
  fillDue_ = true;
  QTimer::singleShot(0, this, [this] { fill(); });
}

void ReviewOutline::fill() {
  fillDue_ = false;
  // A hidden outline is measured once it is shown.
  if (isComplete() || !isVisible() || !endIsInReach()) return;
  addBlock();
  // The next block waits for a later turn, after this one is laid out and drawn.
  fillSoon();
}

bool ReviewOutline::endIsInReach() const {
  const int shown = viewport()->height();
  return widget()->height() < verticalScrollBar()->value() + shown * (1 + screensAhead);
}

}  // namespace brindlet
