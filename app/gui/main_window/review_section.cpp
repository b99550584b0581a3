#include "gui/main_window/review_section.h"

#include <QPainter>
#include <QVBoxLayout>

#include "gui/main_window/review_labels.h"
#include "gui/main_window/review_line.h"
#include "gui/theme/metrics.h"
#include "gui/theme/review_metrics.h"

namespace brindlet {

namespace Metrics = Theme::ReviewMetrics;

ReviewSection::ReviewSection(const Review::Section& section, const std::function<void(const Uuid&, bool)>& ticked,
                             QWidget* parent)
    : QWidget(parent), tint_(section.tint) {
  setObjectName(QString::fromStdString("section " + section.title));
  setAccessibleName(QString::fromStdString(section.title));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Metrics::sectionPadding, Metrics::sectionPadding, Metrics::sectionPadding,
                             Metrics::sectionPadding);
  column->setSpacing(Metrics::sectionLineSpacing);
  column->addWidget(ReviewLabels::text(section.title, Theme::font(Theme::TextStyle::caption, QFont::Bold), tint_, this));
  if (section.lines.empty() && section.emptyText) {
    auto* empty = ReviewLabels::text(*section.emptyText, Theme::font(Theme::TextStyle::callout),
                                     Theme::Semantic::secondaryText, this);
    empty->setObjectName(QStringLiteral("empty"));
    column->addWidget(empty);
  }
  for (const Review::Line& line : section.lines) column->addWidget(new ReviewLine(line, ticked, this));
}

void ReviewSection::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::faded(ReviewLabels::colour(tint_, *this), Metrics::sectionFill));
  painter.drawRoundedRect(rect(), Theme::Metrics::cardRadius, Theme::Metrics::cardRadius);
}

}  // namespace brindlet
