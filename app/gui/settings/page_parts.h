#pragma once
// What the settings pages share: the scrolling page with its centred column and the title font.
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/theme/fonts.h"

namespace brindlet::PageParts {

// Makes `page` scroll one column, at most 780 wide and centred, 28 from every edge; gives the
// column's layout (whose parent widget holds the page's content).
QVBoxLayout* column(QScrollArea& page, int spacing);

QFont titleFont();

}  // namespace brindlet::PageParts
