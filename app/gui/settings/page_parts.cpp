#include "gui/settings/page_parts.h"

#include <QHBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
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
  holder->setMaximumWidth(780);
  centred->addWidget(holder);
  auto* layout = Kit::column(holder, spacing);
  page.setWidget(content);
  return layout;
}

QFont titleFont() {
  QFont font = Theme::font(Theme::TextStyle::body, QFont::Bold);
  font.setPixelSize(font.pixelSize() * 17 / 13);
  return font;
}

QLabel* text(const QString& shown, Theme::TextStyle style, bool secondary, QWidget* parent) {
  auto* label = Kit::label(shown, parent);
  label->setFont(Theme::font(style));
  label->setWordWrap(true);
  if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

}  // namespace brindlet::PageParts
