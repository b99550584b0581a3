/*
 * Gives settings pages a shared frame: a scrolling column of limited width, and the bold font for
 * titles.
 */
#include "gui/settings/page_parts.h"

#include <QHBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/theme/metrics.h"

namespace brindlet::PageParts {

namespace Space = Theme::Metrics::Space;

QVBoxLayout* column(QScrollArea& page, int spacing) {
  page.setWidgetResizable(true);
  page.setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(&page);
  auto* centred = new QHBoxLayout(content);
  centred->setContentsMargins(Kit::margins(Space::pageMargin));
  auto* holder = new QWidget(content);
  // Beyond this width the holder stops growing and the row layout leaves it centred in the page.
  holder->setMaximumWidth(Theme::Metrics::pageColumnWidth);
  centred->addWidget(holder);
  auto* layout = Kit::column(holder, spacing);
  page.setWidget(content);
  return layout;
}

QFont titleFont() {
  QFont font = Theme::font(Theme::TextStyle::body, QFont::Bold);
  // 13 pixels become 17; the product comes first because these are whole numbers.
  font.setPixelSize(font.pixelSize() * 17 / 13);
  return font;
}

}  // namespace brindlet::PageParts
