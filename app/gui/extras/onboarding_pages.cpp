/*
 * Builds the parts that the guide's pages are put together from. point() and heading() each return
 * one widget that owns its labels, so a caller only has to place it in a layout, while
 * pageColumn() installs a layout on a page the caller made.
 */
#include "gui/extras/onboarding_pages.h"

#include <QHBoxLayout>

#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet::OnboardingPages {

namespace Space = Theme::Metrics::Space;

QFont sized(int pixels, QFont::Weight weight) { return Theme::fontAt(pixels, weight); }

QWidget* point(const std::string& symbol, Theme::ThemeColor colour, const QString& title, const QString& detail,
               QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = Kit::row(row, Space::roomy);
  // Aligned to the top so that the badge stays beside the title when the detail wraps onto more
  // lines.
  layout->addWidget(new IconBadge(symbol, colour, 28, row), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout();
  column->setSpacing(Space::hairline);
  column->addWidget(Kit::label(title, {.text = Theme::TextStyle::body, .weight = QFont::Medium, .wraps = true}, row));
  column->addWidget(Kit::label(detail, {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, row));
  layout->addLayout(column, 1);
  return row;
}

QWidget* heading(const QString& step, const QString& title, const QString& line, QWidget* parent) {
  auto* block = new QWidget(parent);
  auto* layout = Kit::column(block, Space::small);
  // Callers pass ordinary text: "Step 1 of 2" is shown as "STEP 1 OF 2".
  auto* label = Kit::label(step.toUpper(), {.secondary = true, .wraps = true}, block);
  Kit::setTextFont(*label, [] {
    QFont caption = Theme::font(Theme::TextStyle::caption, QFont::Bold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return caption;
  });
  layout->addWidget(label);
  auto* big = Kit::label(title, {.wraps = true}, block);
  Kit::setTextFont(*big, [] { return sized(22, QFont::Bold); });
  layout->addWidget(big);
  // An empty line adds no label, so it leaves no extra gap; the finished page uses this.
  if (!line.isEmpty()) layout->addWidget(Kit::label(line, {.secondary = true, .wraps = true}, block));
  return block;
}

QVBoxLayout* pageColumn(QWidget* page, int spacing) {
  // The page must not have a layout yet, since a widget takes only one.
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(Space::spacious, Space::pageMargin, Space::spacious, 0);
  column->setSpacing(spacing);
  return column;
}

}  // namespace brindlet::OnboardingPages
