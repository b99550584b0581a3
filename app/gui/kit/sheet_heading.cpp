/*
 * Stacks a title label over a subtitle label in a bare column layout and returns that layout for
 * the caller to place.
 */
#include "gui/kit/sheet_heading.h"

#include <QVBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet::Kit {

namespace Space = Theme::Metrics::Space;

QLayout* sheetHeading(const QString& title, const QString& subtitle, QWidget* parent) {
  auto* column = Kit::column(nullptr, Space::narrow);
  // The column belongs to no widget, so both labels are given `parent` directly instead of getting
  // one through the layout.
  QLabel* top = label(title, parent);
  top->setObjectName(QStringLiteral("sheet-title"));
  Kit::setTextFont(*top, Theme::sheetTitleFont);
  top->setWordWrap(true);
  column->addWidget(top);
  QLabel* under = label(subtitle, parent);
  under->setObjectName(QStringLiteral("sheet-subtitle"));
  under->setForegroundRole(QPalette::PlaceholderText);
  under->setWordWrap(true);
  column->addWidget(under);
  return column;
}

}  // namespace brindlet::Kit
