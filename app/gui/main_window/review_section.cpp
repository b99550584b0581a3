/*
 * Draws one titled box of the outline and makes its rows on request. The constructor adds the
 * title and, for a section without lines, its empty text; addLines() later turns a range of lines
 * into one child widget. The section is held by reference and read again whenever rows are added
 * or the tile is painted.
 */
#include "gui/main_window/review_section.h"

#include <QPainter>
#include <QVBoxLayout>

#include <utility>

#include "gui/main_window/review_labels.h"
#include "gui/main_window/review_line.h"
#include "gui/theme/metrics.h"
#include "gui/theme/review_metrics.h"

namespace brindlet {

namespace Metrics = Theme::ReviewMetrics;

ReviewSection::ReviewSection(const Review::Section& section, std::function<void(const Uuid&, bool)> ticked,
                             QWidget* parent)
    : QWidget(parent), section_(section), ticked_(std::move(ticked)), column_(new QVBoxLayout(this)) {
  setObjectName(QString::fromStdString("section " + section.title));
  setAccessibleName(QString::fromStdString(section.title));
  column_->setContentsMargins(Metrics::sectionPadding, Metrics::sectionPadding, Metrics::sectionPadding,
                              Metrics::sectionPadding);
  column_->setSpacing(Metrics::sectionLineSpacing);
  column_->addWidget(
      ReviewLabels::text(section.title, [] { return Theme::font(Theme::TextStyle::caption, QFont::Bold); }, section.tint,
                         this));
  if (section.lines.empty() && section.emptyText) {
    auto* empty = ReviewLabels::text(*section.emptyText, [] { return Theme::font(Theme::TextStyle::callout); },
                                     Theme::Semantic::secondaryText, this);
    empty->setObjectName(QStringLiteral("empty"));
    column_->addWidget(empty);
  }
}

// The range isn't checked, so `to` may be at most the number of lines. Blocks are appended at the
// end, so calls have to come in line order.
void ReviewSection::addLines(std::size_t from, std::size_t to) {
  auto* block = new QWidget(this);
  auto* lines = new QVBoxLayout(block);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(Metrics::sectionLineSpacing);
  // Each row gets its own copy of ticked_, because ReviewLine takes it by value and may move from
  // it.
  for (std::size_t index = from; index < to; ++index) lines->addWidget(new ReviewLine(section_.lines[index], ticked_, block));
  column_->addWidget(block);
}

// Paints just the tile; the title and the rows are child widgets and draw over it.
void ReviewSection::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::faded(ReviewLabels::colour(section_.tint, *this), Metrics::sectionFill));
  painter.drawRoundedRect(rect(), Theme::Metrics::cardRadius, Theme::Metrics::cardRadius);
}

}  // namespace brindlet
